// The seven discs cut from a user's picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "images/disc_cut.h"
#include "scene/sprite.h"

namespace {

// The pixels are packed, three bytes each with no padding between rows, so the size is width *
// height * 3. The cast comes first so that the product is taken in std::size_t, not int.
Picture filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < p.rgb.size(); i += 3) {
        p.rgb[i] = r;
        p.rgb[i + 1] = g;
        p.rgb[i + 2] = b;
    }
    return p;
}

// Neighbouring bytes differ, and any 251 in a row hold each value from 0 to 250 once (byte 36 is
// 252 % 251 = 1). A mask copied with a shift that is no multiple of 251 therefore fails the
// comparison.
std::vector<std::uint8_t> stripedMask()
{
    std::vector<std::uint8_t> mask(std::size_t{kSpritePictureSide} * kSpritePictureSide);
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] = static_cast<std::uint8_t>(i * 7 % 251);
    return mask;
}

TEST(DiscCut, APictureOfOneColourGivesDiscsOfThatColourUnderTheDesignedMask)
{
    const std::vector<std::uint8_t> mask = stripedMask();
    std::mt19937 random(5);
    std::vector<std::uint8_t> rgba;
    cutDiscs(filled(640, 480, 200, 60, 20), mask.data(), random, rgba);
    // The loop below indexes four bytes for each mask byte, so a wrong size has to end the test
    // here.
    ASSERT_EQ(rgba.size(), mask.size() * 4);
    for (std::size_t i = 0; i < mask.size(); ++i) {
        ASSERT_EQ(rgba[4 * i], 200) << i;
        ASSERT_EQ(rgba[4 * i + 1], 60) << i;
        ASSERT_EQ(rgba[4 * i + 2], 20) << i;
        ASSERT_EQ(rgba[4 * i + 3], mask[i]) << i;
    }
}

TEST(DiscCut, EachDiscFromARegionInsideThePictureAndNeverMagnifiedMoreThanTwice)
{
    const std::vector<std::uint8_t> mask = stripedMask();
    const struct {
        int width, height;
    } sizes[] = {{1500, 1125}, {1125, 1500}, {256, 256}, {300, 2000}, {4000, 1024}, {1024, 1024}};
    for (const auto& s : sizes)
        for (unsigned seed = 0; seed < 20; ++seed) {
            std::mt19937 random(seed);
            std::vector<std::uint8_t> rgba;
            DiscRegion regions[kNbrDiscs];
            cutDiscs(filled(s.width, s.height, 1, 2, 3), mask.data(), random, rgba, &regions);
            const int shorter = std::min(s.width, s.height);
            for (int t = 0; t < kNbrDiscs; ++t) {
                const DiscRegion& r = regions[t];
                // The tile's side is a fraction of the sprite picture, and this turns it into
                // pixels.
                const int cell = static_cast<int>(spriteTile(t).side * kSpritePictureSide);
                const std::string what = std::to_string(s.width) + "x" + std::to_string(s.height) + " seed " +
                                         std::to_string(seed) + " disc " + std::to_string(t);
                EXPECT_GE(r.x, 0) << what;
                EXPECT_GE(r.y, 0) << what;
                EXPECT_LE(r.x + r.side, s.width) << what;
                EXPECT_LE(r.y + r.side, s.height) << what;
                // A region of at least half the cell's side is stretched no more than twice.
                EXPECT_GE(2 * r.side, cell) << what;
                // The 3 leaves room for a side rounded down: a third of 1024 is 341.33, and 3 *
                // 341 = 1023 would miss 1024 without it.
                EXPECT_GE(3 * r.side + 3, shorter) << what;  // a third of the shorter side at least
                // At most three quarters of the shorter side, or half the cell where that is more,
                // with up to a pixel for rounding. For a shorter side of 1125 the first limit
                // admits 844, as 4 * 844 = 3376 is within 3375 + 4.
                EXPECT_LE(4 * r.side, std::max(3 * shorter, 2 * cell) + 4) << what;
            }
        }
}

TEST(DiscCut, EachCellShowsItsOwnRegionUpright)
{
    // Left half dark, right half light, top rows red: a region's content
    // lands in its cell the right way round.
    Picture p = filled(1200, 1200, 0, 0, 0);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1200; ++x) {
            // Red grows downwards and green to the right, both from 0 to 255, so a pixel's colour
            // tells where in the picture it came from.
            std::uint8_t* q = &p.rgb[(static_cast<std::size_t>(y) * 1200 + x) * 3];
            q[0] = static_cast<std::uint8_t>(y * 255 / 1199);
            q[1] = static_cast<std::uint8_t>(x * 255 / 1199);
        }
    const std::vector<std::uint8_t> mask(std::size_t{kSpritePictureSide} * kSpritePictureSide, 255);
    std::mt19937 random(11);
    std::vector<std::uint8_t> rgba;
    DiscRegion regions[kNbrDiscs];
    cutDiscs(p, mask.data(), random, rgba, &regions);
    for (int t = 0; t < kNbrDiscs; ++t) {
        const SpriteTile cell = spriteTile(t);
        const int side = static_cast<int>(cell.side * kSpritePictureSide);
        const int x0 = static_cast<int>(cell.texU * kSpritePictureSide), y0 = static_cast<int>(cell.texV * kSpritePictureSide);
        // The cell's corners against the region's.
        const struct {
            int i, j;
        } corners[] = {{1, 1}, {side - 2, 1}, {1, side - 2}, {side - 2, side - 2}};
        for (const auto& c : corners) {
            const std::uint8_t* q = &rgba[(static_cast<std::size_t>(y0 + c.j) * kSpritePictureSide + x0 + c.i) * 4];
            // Pixel centres map to pixel centres. With a region at x 300 and side 400 shown in a
            // cell of side 200, column 1 comes from 300 + 1.5 * 400 / 200 = 303, where green is
            // about 64.
            const double sx = regions[t].x + (c.i + 0.5) * regions[t].side / side;
            const double sy = regions[t].y + (c.j + 0.5) * regions[t].side / side;
            // A tolerance of 3 levels is about 14 picture pixels, far less than the width of a
            // region, so a mirrored cell fails.
            EXPECT_NEAR(q[0], sy * 255 / 1199, 3) << "disc " << t;
            EXPECT_NEAR(q[1], sx * 255 / 1199, 3) << "disc " << t;
        }
    }
}

}  // namespace
