// The user's pictures as the loader decodes them: colours, EXIF orientation,
// the reduced scale, and every kind of bad file refused with its reason.
// Each input is served from a copy that ends at an unreadable page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "image_bytes.h"
#include "images/jpeg_picture.h"
#include "images/picture_file.h"
#include "images/picture_limits.h"
#include "jpeg_kinds.h"
#include "picture_fixtures.h"

namespace {

// The guarded copy lives only as long as this call, while the picture returned owns its pixels.
// The check inside ties success to having pixels, so the tests can judge a decode by rgb alone.
Picture decoded(const Bytes& bytes, std::string* why = nullptr, int wanted = kWantedPictureSide)
{
    GuardedBytes guarded(bytes);
    Picture picture;
    std::string reason;
    const bool ok = decodePictureBytes(guarded.data(), guarded.size(), wanted, picture, reason);
    if (why != nullptr)
        *why = reason;
    EXPECT_EQ(ok, !picture.rgb.empty()) << reason;
    return picture;
}

// There is no range check: x and y must lie inside a picture that has pixels.
Rgb pixelOf(const Picture& p, int x, int y)
{
    const std::uint8_t* q = p.rgb.data() + (static_cast<std::size_t>(y) * p.width + x) * 3;
    return {q[0], q[1], q[2]};
}

// Every pixel within `tolerance` of the colour in every channel.
::testing::AssertionResult isAll(const Picture& p, Rgb colour, int tolerance)
{
    if (p.rgb.empty())
        return ::testing::AssertionFailure() << "nothing decoded";
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Rgb c = pixelOf(p, x, y);
            // The channels are bytes but are subtracted as int, so 20 - 200 is -180 and std::abs
            // sees the true distance.
            if (std::abs(c.r - colour.r) > tolerance || std::abs(c.g - colour.g) > tolerance ||
                std::abs(c.b - colour.b) > tolerance)
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " is " << int(c.r) << " "
                                                     << int(c.g) << " " << int(c.b);
        }
    return ::testing::AssertionSuccess();
}

TEST(PictureDecode, EveryKindOfGoodFileGivesItsColour)
{
    const Rgb orange{230, 120, 40};
    const TestPicture plain = onePicture(400, 300, orange);
    // JPEG is lossy and gets a few levels of tolerance, while the opaque PNGs must match exactly.
    // Alpha 128 over black gives 230 * 128 / 255 = 115 for red, and the 16-bit gray 0x8080 becomes
    // 128. The gradient's tolerance of 256 exceeds any possible difference, so that case only asks
    // for pixels.
    const struct {
        const char* what;
        Bytes bytes;
        Rgb colour;
        int tolerance;
    } cases[] = {
        {"baseline JPEG", jpegOf(plain), orange, 3},
        {"gray JPEG", jpegOf(plain, 95, true), {120, 120, 120}, 2},
        {"progressive JPEG", progressiveRgbJpeg(320, 320), {0, 0, 0}, 256},  // a gradient: decoded is enough
        {"RGB PNG", pngOf(plain), orange, 0},
        {"interlaced PNG", pngOf(plain, true), orange, 0},
        {"half-transparent PNG, laid over black", pngWithAlpha(plain, 128), {115, 60, 20}, 1},
        {"palette PNG", palettePngOf(300, 400, orange), orange, 0},
        {"16-bit gray PNG", gray16PngOf(300, 300, 0x8080), {128, 128, 128}, 0},
    };
    for (const auto& c : cases) {
        std::string why;
        const Picture p = decoded(c.bytes, &why);
        EXPECT_TRUE(isAll(p, c.colour, c.tolerance)) << c.what << ": " << why;
        // No input has a side under 300, so a smaller result would mean that a small picture had
        // been reduced.
        EXPECT_GE(std::min(p.width, p.height), 300) << c.what;
    }
}

TEST(PictureDecode, EachExifOrientationGivesTheSameUprightPixels)
{
    // Landscape, red in the top-left corner, green in the top-right, blue
    // in the bottom-left: no turn or mirror keeps all three in place.
    const Rgb grey{128, 128, 128}, red{220, 30, 30}, green{30, 200, 30}, blue{30, 30, 220};
    TestPicture upright = onePicture(480, 320, grey);
    // Paints a square of 64 pixels. The memcpy relies on Rgb being exactly three bytes in the
    // order r, g, b.
    auto paint = [&upright](int x0, int y0, Rgb c) {
        for (int y = y0; y < y0 + 64; ++y)
            for (int x = x0; x < x0 + 64; ++x)
                std::memcpy(&upright.rgb[(static_cast<std::size_t>(y) * upright.width + x) * 3], &c, 3);
    };
    paint(0, 0, red);
    paint(480 - 64, 0, green);
    paint(0, 320 - 64, blue);
    // The first three probes are the centres of the coloured squares, well away from the edges
    // that JPEG blurs. The grey corner matters too: after a half turn it would be red.
    const struct {
        int x, y;
        Rgb colour;
    } probes[] = {{32, 32, red}, {480 - 32, 32, green}, {32, 320 - 32, blue}, {480 - 32, 320 - 32, grey}, {240, 160, grey}};
    for (int orientation = 1; orientation <= 8; ++orientation)
        for (const bool isIntel : {true, false}) {
            // The pixels are stored turned or mirrored and the tag says how to undo it, so all
            // sixteen files must come out alike. Orientations 5 to 8 swap the sides, and a loader
            // that ignored the tag would return 320 x 480 for them.
            const Bytes file = withExifOrientation(jpegOf(storedFor(upright, orientation)), orientation, isIntel);
            std::string why;
            const Picture p = decoded(file, &why);
            const std::string what = "orientation " + std::to_string(orientation) + (isIntel ? ", Intel" : ", Motorola");
            // Has to stop the test on a wrong size, since the probes below would read outside a
            // smaller picture.
            ASSERT_EQ(p.width, 480) << what << ": " << why;
            ASSERT_EQ(p.height, 320) << what;
            for (const auto& probe : probes) {
                const Rgb c = pixelOf(p, probe.x, probe.y);
                EXPECT_NEAR(c.r, probe.colour.r, 6) << what << " at " << probe.x << ", " << probe.y;
                EXPECT_NEAR(c.g, probe.colour.g, 6) << what << " at " << probe.x << ", " << probe.y;
                EXPECT_NEAR(c.b, probe.colour.b, 6) << what << " at " << probe.x << ", " << probe.y;
            }
        }
}

TEST(PictureDecode, LargeJpegsAreDecodedAtTheSmallestEighthThatServesTheDiscs)
{
    // The rows hold the wanted side above 1000 and at most 1024. A side of 4000 needs three
    // eighths, 1500, because two would give 1000, whereas 2048 is served by four eighths, exactly
    // 1024. Small pictures stay at eight eighths, and one eighth is the least even for 65500.
    const struct {
        int shorter, eighths;
    } scales[] = {{300, 8}, {1024, 8}, {1100, 8}, {1200, 7}, {2048, 4}, {3000, 3}, {4000, 3}, {6000, 2},
                  {8192, 1}, {9000, 1}, {65500, 1}};
    for (const auto& s : scales)
        EXPECT_EQ(jpegScaleEighths(s.shorter, kWantedPictureSide), s.eighths) << s.shorter;

    // 4000 x 3000, 12 megapixels: decoded at three eighths.
    const Picture p = decoded(jpegOf(onePicture(4000, 3000, {40, 90, 200}), 80));
    // 4000 * 3 / 8 = 1500 and 3000 * 3 / 8 = 1125.
    EXPECT_EQ(p.width, 1500);
    EXPECT_EQ(p.height, 1125);
    EXPECT_TRUE(isAll(p, {40, 90, 200}, 3));
    // A large PNG is shrunk by whole boxes as it is read.
    const Picture q = decoded(pngOf(onePicture(2100, 3100, {10, 200, 90})));
    // Boxes of 2 x 2 halve both sides. Boxes of 3 would leave the shorter side only 700.
    EXPECT_EQ(q.width, 1050);
    EXPECT_EQ(q.height, 1550);
    EXPECT_TRUE(isAll(q, {10, 200, 90}, 0));
}

// Damage is treated more strictly here than by loadJpeg, which accepts a picture cut in its data
// and shows what is there. Each reason is matched as a part of the message, so the wording around
// it may change.
TEST(PictureDecode, BadFilesAreRefusedWithTheirReason)
{
    const Bytes jpeg = jpegOf(onePicture(400, 300, {200, 100, 50}));
    const Bytes png = pngOf(onePicture(400, 300, {200, 100, 50}));
    const std::string text = "these are words, not pixels\n";
    const struct {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "an empty file"},
        {"text", Bytes(text.begin(), text.end()), "not a JPEG or PNG picture"},
        {"a JPEG's start alone", Bytes(jpeg.begin(), jpeg.begin() + 3), "ends early"},
        {"JPEG cut in its data", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)), "ends early"},
        {"JPEG cut in its header", Bytes(jpeg.begin(), jpeg.begin() + 200), "ends early"},
        {"PNG cut in its data", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), "damaged PNG"},
        {"PNG cut in its header", Bytes(png.begin(), png.begin() + 20), "damaged PNG"},
        {"CMYK JPEG", cmykJpeg(320, 320, false), "CMYK"},
        {"YCCK JPEG", cmykJpeg(320, 320, true), "CMYK"},
        {"JPEG claiming 65500 x 65500", jpegClaiming(jpeg, 65500, 65500),
         "65500 x 65500 pixels is larger than we read"},
        {"PNG claiming 100000 x 100000", pngClaiming(png, 100000, 100000), "100000 x 100000 pixels is larger"},
        {"PNG claiming a wrong checksum's size", [&] {
             // The width fills bytes 16 to 19, after the 8-byte signature and the chunk's length
             // and type. 400 is 0x190, so the new low byte makes it 0x110, or 272: a believable
             // size that only the checksum can expose.
             Bytes b = png;
             b[19] = 0x10;  // the width changed, the checksum not
             return b;
         }(),
         "damaged PNG"},
        {"JPEG too small", jpegOf(onePicture(200, 120, {1, 2, 3})), "too small"},
        {"PNG too small", pngOf(onePicture(120, 900, {1, 2, 3})), "too small"},
        {"garbage after a JPEG's start", [] {
             // Three bytes that pass for a JPEG, then pseudo-random ones from a fixed start, the
             // same on each run. Which error the decoder meets first depends on them, so the
             // expected reason is just the word JPEG.
             Bytes b = {0xFF, 0xD8, 0xFF};
             for (unsigned v = 7, i = 0; i < 5000; ++i)
                 b.push_back(static_cast<unsigned char>((v = v * 1103515245u + 12345u) >> 16));
             return b;
         }(),
         "JPEG"},
    };
    for (const auto& c : cases) {
        std::string why;
        const Picture p = decoded(c.bytes, &why);
        EXPECT_TRUE(p.rgb.empty()) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << c.what << ": " << why;
    }
}

// Covers a JPEG, a plain PNG and an interlaced PNG. The flag is already set when decoding starts,
// so the result must be a refusal without pixels.
TEST(PictureDecode, AStopGivesUpTheDecodingInHand)
{
    const TestPicture plain = onePicture(600, 400, {10, 20, 30});
    const std::atomic<bool> stop{true}, go{false};
    for (const Bytes& bytes : {jpegOf(plain), pngOf(plain), pngOf(plain, true)}) {
        GuardedBytes guarded(bytes);
        Picture p;
        std::string why;
        EXPECT_FALSE(decodePictureBytes(guarded.data(), guarded.size(), kWantedPictureSide, p, why, &stop));
        EXPECT_EQ(why, "stopped");
        EXPECT_TRUE(p.rgb.empty());
        // The same picture and reason are used again, so a stopped decode must leave nothing
        // behind that spoils the next one.
        EXPECT_TRUE(decodePictureBytes(guarded.data(), guarded.size(), kWantedPictureSide, p, why, &go)) << why;
    }
}

TEST(PictureDecode, FilesThatCannotBeReadSayWhy)
{
    Picture p;
    std::string why;
    EXPECT_FALSE(readPictureFile("/nonexistent/picture.jpg", kWantedPictureSide, p, why));
    EXPECT_NE(why.find("cannot be read"), std::string::npos) << why;
    // A directory exists but has no bytes to read as a file, a different failure from the missing
    // path above.
    EXPECT_FALSE(readPictureFile("/tmp", kWantedPictureSide, p, why));
    EXPECT_NE(why.find("cannot be read"), std::string::npos) << why;
}

}  // namespace
