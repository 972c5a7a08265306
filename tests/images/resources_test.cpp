// The four embedded pictures: found by name, the very bytes of the files
// in resources/, and with the properties the loaders and the scene rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "image_bytes.h"
#include "jpeg_layout.h"
#include "resources/resources.h"

namespace {

// A file that cannot be opened gives an empty vector, so the caller checks for that before
// comparing; otherwise a missing file would match an empty resource.
std::vector<unsigned char> fileBytes(const std::string& name)
{
    std::ifstream in(std::string(TAMBERLO_RESOURCE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Resources, EachNameGivesTheBytesOfItsFile)
{
    const std::pair<const char*, const char*> names[] = {
        {"ZEL_LG_RGB", "zel_lg_rgb.jpg"},
        {"ZEL_LG_MASK", "zel_lg_mask.jpg"},
        {"CLOUDS_MASK", "clouds_mask.jpg"},
        {"LOGO_MASK", "logo_mask.jpg"},
    };
    for (auto [name, file] : names) {
        std::vector<unsigned char> expected = fileBytes(file);
        ASSERT_FALSE(expected.empty()) << file;
        EXPECT_EQ(embeddedBytes(name), expected) << name;
    }
}

TEST(Resources, UnknownNamesAreNotAvailable)
{
    // Starting values a failed lookup must leave alone. A size of 7 shows up a lookup that writes
    // 0 before giving up, which a start at 0 would hide.
    const unsigned char* data = nullptr;
    std::uint32_t size = 7;
    // Near misses of real names: wrong case, a prefix, a trailing blank, an added extension. Only
    // an exact match may succeed.
    for (const char* name : {"", "zel_lg_rgb", "ZEL_LG", "ZEL_LG_RGB ", "LOGO_MASK.jpg"})
        EXPECT_FALSE(findResource(name, &data, &size)) << '"' << name << '"';
    EXPECT_FALSE(findResource(nullptr, &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 7u);
}

struct Expected {
    const char* name;
    // The JPEG start-of-frame code: 0xC0 is baseline, 0xC2 progressive.
    int frameMarker;
    int width, height;
    // Only the sampling factors h and v are compared. {2, 2} followed by two {1, 1} means colour
    // stored at half the brightness resolution both ways.
    std::vector<JpegComponent> components;  // ids are not checked
    // One entry per scan, holding its number of components: {3} is a single interleaved scan, {1,
    // 1, 1} three scans of one component each.
    std::vector<int> scanComponents;
    int restartInterval;
    bool hasExtraApp;
};

TEST(Resources, FilesHaveTheirDeclaredProperties)
{
    const Expected table[] = {
        {"ZEL_LG_RGB", 0xC0, 1024, 1024, {{0, 2, 2}, {0, 1, 1}, {0, 1, 1}}, {3}, 0, true},
        {"ZEL_LG_MASK", 0xC0, 1024, 1024, {{0, 1, 1}}, {1}, 0, false},
        {"CLOUDS_MASK", 0xC0, 1024, 256, {{0, 1, 1}}, {1}, 128, true},
        {"LOGO_MASK", 0xC2, 256, 32, {{0, 1, 1}}, {1, 1, 1}, 0, false},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        std::vector<unsigned char> bytes = embeddedBytes(e.name);
        JpegLayout layout = readJpegLayout(bytes.data(), bytes.size());
        EXPECT_TRUE(layout.isComplete);
        EXPECT_TRUE(layout.isJfif);
        EXPECT_EQ(layout.frameMarker, e.frameMarker);
        EXPECT_EQ(layout.precision, 8);
        EXPECT_EQ(layout.width, e.width);
        EXPECT_EQ(layout.height, e.height);
        // Fatal on a mismatch, because the loop below indexes both lists by the same i.
        ASSERT_EQ(layout.components.size(), e.components.size());
        for (std::size_t i = 0; i < e.components.size(); ++i) {
            EXPECT_EQ(layout.components[i].h, e.components[i].h) << "component " << i;
            EXPECT_EQ(layout.components[i].v, e.components[i].v) << "component " << i;
        }
        EXPECT_EQ(layout.scanComponents, e.scanComponents);
        EXPECT_EQ(layout.restartInterval, e.restartInterval);
        EXPECT_EQ(!layout.appMarkers.empty(), e.hasExtraApp);
    }
}

// Restart markers stand between intervals and none follows the last, so 32 rows of blocks give 31
// markers.
TEST(Resources, CloudsRestartOncePerRowOfBlocks)
{
    std::vector<unsigned char> bytes = embeddedBytes("CLOUDS_MASK");
    JpegLayout layout = readJpegLayout(bytes.data(), bytes.size());
    // 128 x 32 blocks of one component, a restart after every 128.
    EXPECT_EQ(layout.restartMarkers, 31);
}

// The cells the sprites cut from the picture: centre and side.
struct Cell {
    int cx, cy, side;
};
// Four small cells fill one 512-pixel quadrant and the three large cells are the other quadrants,
// so together they tile the 1024 x 1024 picture without overlap.
const Cell kCells[7] = {
    {128, 128, 256}, {384, 128, 256}, {128, 384, 256}, {384, 384, 256},
    {768, 256, 512}, {256, 768, 512}, {768, 768, 512},
};

// Pixels lie row by row with their components interleaved: x 2, y 1, c 1 in a picture 1024 wide
// with 3 components is index (1024 + 2) * 3 + 1 = 3079. Nothing is range-checked, so callers keep
// x and y inside the picture.
int at(const Decoded& d, int x, int y, int c = 0) { return d.pixels[(std::size_t(y) * d.width + x) * d.components + c]; }

TEST(Resources, MaskHoldsOneRoundShapePerCellOnBlack)
{
    Decoded mask = turboDecode(embeddedBytes("ZEL_LG_MASK"), 1);
    ASSERT_EQ(mask.width, 1024);
    for (const Cell& cell : kCells) {
        SCOPED_TRACE(testing::Message() << "cell at " << cell.cx << "," << cell.cy);
        // Where the edge crosses half-white, looking in along 360 directions.
        double sum = 0, lo = 1e9, hi = 0;
        for (int k = 0; k < 360; ++k) {
            // Starting one pixel short of the cell's edge keeps the first sample in the picture:
            // 768 + 255 is column 1023, while 768 + 256 would run past the row. A direction that
            // meets no white ends at r = 0 and drags the mean and the minimum down.
            double a = k * M_PI / 180, r = cell.side / 2.0 - 1;
            while (r > 0 && at(mask, int(cell.cx + r * std::cos(a)), int(cell.cy + r * std::sin(a))) < 128)
                r -= 0.25;
            sum += r, lo = std::min(lo, r), hi = std::max(hi, r);
        }
        double radius = sum / 360;
        // For a side of 256 the mean radius must lie between about 107.5 and 125.4, so the shape
        // nearly fills its cell without touching the border.
        EXPECT_GT(radius, 0.42 * cell.side);
        EXPECT_LT(radius, 0.49 * cell.side);
        EXPECT_LT(hi - lo, 2.5) << "not round";

        int holes = 0, spill = 0;
        for (int y = cell.cy - cell.side / 2; y < cell.cy + cell.side / 2; ++y) {
            for (int x = cell.cx - cell.side / 2; x < cell.cx + cell.side / 2; ++x) {
                // Distance is taken from the pixel's middle, hence the 0.5. The band within 3
                // pixels of the mean radius is left unjudged, since the edge passes from white to
                // black there.
                double d = std::hypot(x + 0.5 - cell.cx, y + 0.5 - cell.cy);
                // A little room for the JPEG's own noise.
                if (d < radius - 3 && at(mask, x, y) < 240)
                    ++holes;
                if (d > radius + 3 && at(mask, x, y) > 8)
                    ++spill;
            }
        }
        EXPECT_EQ(holes, 0);
        EXPECT_EQ(spill, 0);
    }
}

TEST(Resources, PictureIsBlackAroundTheOrnamentsAndColourfulInside)
{
    Decoded picture = turboDecode(embeddedBytes("ZEL_LG_RGB"), 3);
    Decoded mask = turboDecode(embeddedBytes("ZEL_LG_MASK"), 1);
    ASSERT_EQ(picture.width, 1024);
    int bright = 0;
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 1024; ++x) {
            // Past the rim by a few pixels, where not even filtering reaches.
            bool outside = true;
            // Samples a 5 x 5 grid, 3 pixels apart, around the point. One mask value other than 0
            // ends both loops and excuses the pixel; clamping repeats the border pixels at the
            // picture's edge.
            for (int dy = -6; dy <= 6 && outside; dy += 3)
                for (int dx = -6; dx <= 6 && outside; dx += 3)
                    outside = at(mask, std::clamp(x + dx, 0, 1023), std::clamp(y + dy, 0, 1023)) == 0;
            if (outside && std::max({at(picture, x, y, 0), at(picture, x, y, 1), at(picture, x, y, 2)}) > 16)
                ++bright;
        }
    }
    EXPECT_EQ(bright, 0);

    for (const Cell& cell : kCells) {
        double chroma = 0;
        int n = 0;
        // Only the middle half of the cell is averaged. Its corners lie about 0.35 of the side
        // from the centre, inside the smallest radius the mask test accepts (0.42), so no black
        // surround dilutes the result.
        for (int y = cell.cy - cell.side / 4; y < cell.cy + cell.side / 4; ++y) {
            for (int x = cell.cx - cell.side / 4; x < cell.cx + cell.side / 4; ++x, ++n) {
                int r = at(picture, x, y, 0), g = at(picture, x, y, 1), b = at(picture, x, y, 2);
                // The spread between the strongest and weakest channel is 0 for any grey and 255
                // for a pure primary colour.
                chroma += std::max({r, g, b}) - std::min({r, g, b});
            }
        }
        EXPECT_GT(chroma / n, 45) << "cell at " << cell.cx << "," << cell.cy << " is dull";
    }
}

TEST(Resources, SevenOrnamentsAreAllDifferent)
{
    Decoded picture = turboDecode(embeddedBytes("ZEL_LG_RGB"), 3);
    ASSERT_EQ(picture.width, 1024);
    // Gives the mean absolute difference per channel, from 0 for identical cells up to 255.
    auto difference = [&](const Cell& a, const Cell& b) {
        // Compare same-size cells directly, and a large cell with a small
        // one at half resolution.
        const Cell& big = a.side >= b.side ? a : b;
        const Cell& small = a.side >= b.side ? b : a;
        // 1 for equal sides, 2 for 512 against 256. The large cell is then read at every second
        // pixel, without averaging.
        int scale = big.side / small.side;
        double sum = 0;
        for (int y = 0; y < small.side; ++y)
            for (int x = 0; x < small.side; ++x)
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(at(picture, small.cx - small.side / 2 + x, small.cy - small.side / 2 + y, c) -
                                    at(picture, big.cx - big.side / 2 + x * scale, big.cy - big.side / 2 + y * scale, c));
        return sum / (small.side * small.side * 3);
    };
    // Starting j after i visits each of the 21 pairs once and never compares a cell with itself.
    for (int i = 0; i < 7; ++i)
        for (int j = i + 1; j < 7; ++j)
            EXPECT_GT(difference(kCells[i], kCells[j]), 20) << "ornaments " << i << " and " << j;
}

TEST(Resources, CloudsContinueAcrossTheirEdges)
{
    Decoded clouds = turboDecode(embeddedBytes("CLOUDS_MASK"), 1);
    ASSERT_EQ(clouds.width, 1024);
    ASSERT_EQ(clouds.height, 256);
    // Mean change in brightness between two columns, taken over all rows; the columns need not be
    // neighbours.
    auto columnStep = [&](int x0, int x1) {
        double sum = 0;
        for (int y = 0; y < 256; ++y)
            sum += std::abs(at(clouds, x0, y) - at(clouds, x1, y));
        return sum / 256;
    };
    auto rowStep = [&](int y0, int y1) {
        double sum = 0;
        for (int x = 0; x < 1024; ++x)
            sum += std::abs(at(clouds, x, y0) - at(clouds, x, y1));
        return sum / 1024;
    };
    // Average step between neighbouring columns (1023 pairs) and rows (255 pairs), the yardstick
    // for the seams. The + 1 in the limits below keeps them usable when the clouds are very
    // smooth: an average of 0.5 allows a seam step just under 2.
    double inside = 0, insideRows = 0;
    for (int x = 1; x < 1024; ++x)
        inside += columnStep(x - 1, x) / 1023;
    for (int y = 1; y < 256; ++y)
        insideRows += rowStep(y - 1, y) / 255;

    // Stepping over an edge is no bigger a change than any other step...
    EXPECT_LT(columnStep(1023, 0), 2 * inside + 1);
    EXPECT_LT(rowStep(255, 0), 2 * insideRows + 1);
    // ...while the clouds do change from place to place.
    EXPECT_GT(columnStep(0, 512), 10 * inside);
    // Row 128 is half the height from row 0, the farthest two rows can be apart once the picture
    // repeats.
    EXPECT_GT(rowStep(0, 128), 10 * insideRows);

    // The overall mean rules out a picture that is almost wholly black or almost wholly white.
    double mean = 0;
    for (unsigned char v : clouds.pixels)
        mean += v;
    mean /= clouds.pixels.size();
    EXPECT_GT(mean, 30);
    EXPECT_LT(mean, 200);
}

TEST(Resources, LogoIsOneLineOfEightLettersFillingTheStrip)
{
    Decoded logo = turboDecode(embeddedBytes("LOGO_MASK"), 1);
    ASSERT_EQ(logo.width, 256);
    ASSERT_EQ(logo.height, 32);
    // The limits start out crossed, so a strip with no lit pixel keeps left at 256 and right at -1
    // and fails the checks below.
    int left = 256, right = -1, top = 32, bottom = -1, letters = 0;
    bool inLetter = false;
    for (int x = 0; x < 256; ++x) {
        bool lit = false;
        for (int y = 0; y < 32; ++y) {
            if (at(logo, x, y) > 128) {
                lit = true;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        // Counts a letter where a lit column follows an unlit one: unlit, lit, lit, unlit, lit
        // makes 2. Letters must therefore be parted by at least one unlit column, or two would
        // count as one.
        letters += lit && !inLetter;
        inLetter = lit;
    }
    EXPECT_EQ(letters, 8);
    // Lit pixels must come within 24 columns of both ends and within 6 rows of top and bottom.
    EXPECT_LT(left, 24);
    EXPECT_GT(right, 231);
    EXPECT_LT(top, 6);
    EXPECT_GT(bottom, 25);
    for (int x : {0, 255})
        for (int y : {0, 31})
            EXPECT_LT(at(logo, x, y), 8) << "corner " << x << "," << y;
}

}  // namespace
