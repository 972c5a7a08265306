// Damaged, foreign or mismatched images make the loaders fail cleanly:
// false, no texture, no pixel buffer left behind, nothing read outside the
// bytes. Every image is served from a copy that ends at an unreadable page,
// and the test command also runs this under AddressSanitizer for leaks.
#include <gtest/gtest.h>

#include <cstring>

#include "image_bytes.h"
#include "images/jpeg_loader.h"
#include "images/texture_image.h"
#include "jpeg_layout.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes cutAt(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Offset of the first marker of a kind.
std::size_t markerAt(const Bytes& bytes, int marker)
{
    JpegLayout layout = readJpegLayout(bytes.data(), bytes.size());
    for (std::size_t i = 0; i < layout.markers.size(); ++i)
        if (layout.markers[i] == marker)
            return layout.offsets[i];
    ADD_FAILURE() << "no marker " << std::hex << marker;
    return 0;
}

Bytes garbage(std::size_t size)
{
    Bytes out(size);
    unsigned v = 12345;
    for (auto& b : out)
        b = static_cast<unsigned char>((v = v * 1103515245u + 12345u) >> 16);
    return out;
}

struct BadCase {
    const char* what;
    Bytes picture;
    const char* mask;  // null: loadJpeg on the picture alone
    Bytes maskBytes;
};

TEST(JpegBadInput, EveryLoadFailsCleanly)
{
    const Bytes rgb = embeddedBytes("ZEL_LG_RGB");
    const Bytes mask = embeddedBytes("ZEL_LG_MASK");
    const Bytes clouds = embeddedBytes("CLOUDS_MASK");
    const Bytes logo = embeddedBytes("LOGO_MASK");
    Bytes soiThenGarbage = garbage(2048);
    soiThenGarbage[0] = 0xFF, soiThenGarbage[1] = 0xD8;

    const BadCase cases[] = {
        {"empty blob", {}, nullptr, {}},
        {"garbage", garbage(4096), nullptr, {}},
        {"start marker, then garbage", soiThenGarbage, nullptr, {}},
        {"only the start marker", cutAt(logo, 2), nullptr, {}},
        {"cut before the image data", cutAt(logo, markerAt(logo, 0xDA)), nullptr, {}},
        {"cut inside the frame header", cutAt(clouds, markerAt(clouds, 0xC0) + 9), nullptr, {}},
        {"cut inside a Huffman table", cutAt(logo, markerAt(logo, 0xC4) + 12), nullptr, {}},
        {"cut inside an application segment", cutAt(clouds, markerAt(clouds, 0xEF) + 10), nullptr, {}},
        {"cut inside the scan header", cutAt(logo, markerAt(logo, 0xDA) + 6), nullptr, {}},
        {"empty mask", rgb, "mask", {}},
        {"mask of the wrong size", rgb, "mask", clouds},
        {"mask of three components", rgb, "mask", rgb},
        {"picture of one component", mask, "mask", mask},
        {"picture garbage", garbage(4096), "mask", mask},
        {"mask garbage", rgb, "mask", garbage(4096)},
        {"mask cut inside a marker", rgb, "mask", cutAt(mask, markerAt(mask, 0xDB) + 30)},
        {"mask cut before its data", rgb, "mask", cutAt(mask, markerAt(mask, 0xDA))},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        serveImages({{"picture", c.picture}, {"mask", c.maskBytes}});
        TextureImage image{};
        bool loaded = c.mask ? loadMaskedJpeg(image, "picture", c.mask, servedImage)
                             : loadJpeg(image, "picture", servedImage);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(image.textureId, 0u);
        EXPECT_EQ(image.pixels, nullptr);
    }
}

TEST(JpegBadInput, MissingNamesFailBeforeTheRecordIsTouched)
{
    const TextureImage untouched{};
    TextureImage image{};
    EXPECT_FALSE(loadJpegResource(image, "NO_SUCH_IMAGE"));
    EXPECT_EQ(std::memcmp(&image, &untouched, sizeof image), 0);
    EXPECT_FALSE(loadMaskedJpegResource(image, "NO_SUCH_IMAGE", "ZEL_LG_MASK"));
    EXPECT_EQ(std::memcmp(&image, &untouched, sizeof image), 0);

    // A missing mask is found out after the picture is decoded; its
    // buffer does not outlive the failure.
    EXPECT_FALSE(loadMaskedJpegResource(image, "ZEL_LG_RGB", "NO_SUCH_MASK"));
    EXPECT_EQ(image.textureId, 0u);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 1024);
}

}  // namespace
