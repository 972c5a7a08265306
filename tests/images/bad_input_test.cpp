// Damaged, foreign or mismatched images make the loaders fail cleanly:
// false, no texture, no pixel buffer left behind, nothing read outside the
// bytes. Every image is served from a copy that ends at an unreadable page,
// and the test command also runs this under AddressSanitizer for leaks.
#include <gtest/gtest.h>

#include <cstring>

#include "image_bytes.h"
#include "images/jpeg_loader.h"
#include "images/texture_image.h"
#include "jpeg_kinds.h"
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

// The frame header made to claim another size; the data stays as it was.
Bytes claimingSize(Bytes bytes, int frameMarker, int width, int height)
{
    const std::size_t frame = markerAt(bytes, frameMarker);
    bytes[frame + 5] = static_cast<unsigned char>(height >> 8);
    bytes[frame + 6] = static_cast<unsigned char>(height);
    bytes[frame + 7] = static_cast<unsigned char>(width >> 8);
    bytes[frame + 8] = static_cast<unsigned char>(width);
    return bytes;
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
        // Found by the fuzzer: a header claiming gigabytes of pixels had them
        // allocated, by the library for a progressive image and by us.
        {"a header claiming 65500 x 65500 pixels", claimingSize(clouds, 0xC0, 65500, 65500), nullptr, {}},
        {"a progressive header claiming 65500 x 65500", claimingSize(logo, 0xC2, 65500, 65500), nullptr, {}},
        {"a picture claiming 65500 x 65500 pixels", claimingSize(rgb, 0xC0, 65500, 65500), "mask", mask},
        {"a mask claiming 65500 x 65500 pixels", rgb, "mask", claimingSize(mask, 0xC0, 65500, 65500)},
        // Found by trying them: colour spaces the upload would show wrong,
        // a precision the library cannot decode, and scans without end.
        {"a CMYK picture", cmykJpeg(16, 16, false), nullptr, {}},
        {"a YCCK picture", cmykJpeg(16, 16, true), nullptr, {}},
        {"a picture of two components", twoComponentJpeg(8, 8), nullptr, {}},
        {"a 12-bit picture", twelveBitGrayJpeg(), nullptr, {}},
        {"a progressive picture of 1000 scans", manyScanJpeg(1000), nullptr, {}},
        {"a CMYK picture with a mask", cmykJpeg(16, 16, false), "mask", baselineJpeg(16, 16, 1)},
        {"a picture of 1000 scans with a mask", manyScanJpeg(1000, 3), "mask", baselineJpeg(16, 16, 1)},
        {"a mask of 1000 scans", baselineJpeg(16, 16, 3), "mask", manyScanJpeg(1000)},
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

// What cannot be shown is refused on one line that says why, not decoded
// into the wrong channels or for seconds on end.
TEST(JpegBadInput, RefusalsSayWhyOnOneLine)
{
    const struct {
        const char* what;
        Bytes bytes;
        const char* told;
    } cases[] = {
        {"CMYK", cmykJpeg(16, 16, false), "tamberlo: picture refused: its colour space (CMYK, 4 components) cannot be shown\n"},
        {"YCCK", cmykJpeg(16, 16, true), "tamberlo: picture refused: its colour space (YCCK, 4 components) cannot be shown\n"},
        {"two components", twoComponentJpeg(8, 8),
         "tamberlo: picture refused: its colour space (unknown, 2 components) cannot be shown\n"},
        {"1000 scans", manyScanJpeg(1000), "tamberlo: picture refused: more than 100 scans\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serveImages({{"picture", c.bytes}});
        TextureImage image{};
        testing::internal::CaptureStderr();
        const bool loaded = loadJpeg(image, "picture", servedImage);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded);
        // The library may warn first of the scans' bogus progression.
        ASSERT_GE(told.size(), std::strlen(c.told));
        EXPECT_EQ(told.substr(told.size() - std::strlen(c.told)), c.told);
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
