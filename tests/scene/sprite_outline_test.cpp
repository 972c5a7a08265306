// A sprite is drawn only where its picture can show: the outline holds every
// point of its reach, and drawing it leaves the frame as the whole quad does.
#include "mirror/mirror_system.h"
#include "platform/offscreen_gl.h"
#include "scene/pattern_scene.h"
#include "scene/sprite.h"
#include "scene/sprite_look.h"
#include "scene/sprite_outline.h"
#include "support/frame_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Whether p lies in the convex, counter-clockwise polygon, edges included.
bool contains(const OutlinePoint* points, int n, double x, double y)
{
    for (int i = 0; i < n; ++i) {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % n];
        if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < -1e-6)
            return false;
    }
    return true;
}

double area(const OutlinePoint* points, int n)
{
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

TEST(SpriteOutline, HoldsTheWholeReachWithinTheQuadAndNoMore)
{
    const struct {
        double reach;
        double mostArea;  // of the quad's 4
    } cases[] = {{0.5, 0.81}, {1.0, 3.2}, {1.02, 3.3}, {1.2, 3.9}, {1.41, 4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reach);
        OutlinePoint points[kMaxOutlinePoints];
        const int n = spriteOutline(c.reach, points);
        ASSERT_GE(n, 3);
        ASSERT_LE(n, kMaxOutlinePoints);
        const double a = area(points, n);
        EXPECT_GT(a, 0.0) << "not counter-clockwise";
        EXPECT_LE(a, c.mostArea);
        for (int i = 0; i < n; ++i) {
            EXPECT_LE(std::fabs(points[i].x), 1.0f);
            EXPECT_LE(std::fabs(points[i].y), 1.0f);
        }
        // Every point of the quad within the reach.
        for (double y = -1.0; y <= 1.0; y += 1.0 / 64)
            for (double x = -1.0; x <= 1.0; x += 1.0 / 64)
                if (std::hypot(x, y) <= c.reach) {
                    ASSERT_TRUE(contains(points, n, x, y)) << x << ", " << y;
                }
    }
}

TEST(SpriteOutline, ReachingTheCornersIsTheQuad)
{
    for (const double reach : {std::sqrt(2.0), 2.0, 1e9}) {
        OutlinePoint points[kMaxOutlinePoints];
        ASSERT_EQ(spriteOutline(reach, points), 4);
        EXPECT_DOUBLE_EQ(area(points, 4), 4.0);
    }
}

TEST(SpriteLook, TileReachIsTheFarthestTexelWithAnyAlpha)
{
    // 16 x 16 with the top-left quarter-size tile (4 x 4 texels, centre
    // (2, 2)) holding one faint texel at (3, 0); others elsewhere.
    std::vector<unsigned char> alpha(16 * 16, 0);
    const SpriteTile tile = spriteTile(0);
    EXPECT_DOUBLE_EQ(tileReach(alpha.data(), 16, 16, tile), 0.0);
    alpha[0 * 16 + 3] = 1;
    alpha[0 * 16 + 4] = 255;   // the next tile's
    alpha[15 * 16 + 15] = 255;
    alpha[1 * 16 + 2] = 255;   // nearer than the faint one
    EXPECT_DOUBLE_EQ(tileReach(alpha.data(), 16, 16, tile), std::hypot(1.5, 1.5) / 2.0);
}

TEST(SpriteLook, TheReachGrowsWithTheLevelsTheFilterReads)
{
    // A 1024-texel picture's half-size tile, 256 texels each way of its centre.
    EXPECT_DOUBLE_EQ(spriteReach(0.5, 256.0, 0.98), 0.98 + 10.0 / 256.0);
    EXPECT_DOUBLE_EQ(spriteReach(1.5, 256.0, 0.98), 0.98 + 10.0 / 256.0);
    EXPECT_DOUBLE_EQ(spriteReach(3.0, 256.0, 0.98), 0.98 + 20.0 / 256.0);
    EXPECT_DOUBLE_EQ(spriteReach(40.0, 256.0, 0.98), 0.98 + 320.0 / 256.0);
    EXPECT_DOUBLE_EQ(spriteReach(0.0, 256.0, 0.98), 2.0);
    // 4.5 units away in a view 1080 tall, a half side of 0.5 units is 60 pixels.
    EXPECT_DOUBLE_EQ(texelsPerPixel(4.5, 0.5, 256.0, 1080), 256.0 / 60.0);
    EXPECT_DOUBLE_EQ(texelsPerPixel(-1.0, 0.5, 256.0, 1080), 0.0);
    EXPECT_DOUBLE_EQ(texelsPerPixel(4.5, 0.5, 256.0, 0), 0.0);
}

// The same frame with every sprite drawn as its whole quad.
Pixels drawnWhole(MirrorSystem& ms, int width, int height)
{
    for (int i = 0; i < kNbrSprites; ++i)
        ms.scene->sprites[i].reach = 2.0f;
    ms.drawPicture();
    return readBackBuffer(width, height);
}

TEST(SpriteOutline, FramesDrawnWithOutlinesAreTheFramesOfWholeQuads)
{
    const Moment moments[] = {
        {"fly-through", true, 0.0f, false, false, false, 17.0},
        {"fly-through later", true, 0.0f, false, false, false, 41.0},
        {"mirrors off", false, 15.0f, true, false, false, 17.0},
    };
    const struct {
        int width, height;
    } sizes[] = {{1920, 1080}, {320, 200}};
    for (const auto& size : sizes) {
        OffscreenGL* gl = createOffscreenGL(size.width, size.height);
        ASSERT_NE(gl, nullptr);
        for (const Moment& moment : moments) {
            SCOPED_TRACE(moment.name + " at " + std::to_string(size.width));
            auto ms = playTo(moment, size.width, size.height);
            ms->drawPicture();
            const Pixels outlined = readBackBuffer(size.width, size.height);
            int cut = 0;
            for (int i = 0; i < kNbrSprites; ++i)
                cut += ms->scene->sprites[i].reach < std::sqrt(2.0f);
            EXPECT_GE(cut, 5) << "hardly any sprite was drawn in outline";
            // The rasteriser interpolates each triangle's texture coordinates
            // on its own, which moves a few filter weights by a step: a piece
            // of a sprite left out would show as far more.
            EXPECT_LE(largestDifference(drawnWhole(*ms, size.width, size.height), outlined), 2);
            restorePlayerDefaults();
        }
        destroyOffscreenGL(gl);
    }
}

}  // namespace
