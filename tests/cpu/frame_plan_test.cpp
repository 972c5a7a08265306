// The CPU renderer's description of a frame, from the scene state alone: no
// GL, no pixels drawn.
#include "cpu/frame_plan.h"
#include "mirror/mirror_system.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"
#include "scene/sprite.h"
#include "support/frame_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kWidth = 640, kHeight = 360;
const TextureSizes kSizes{{1024, 1024, 256}, {1024, 256, 32}};

class FramePlanTest : public ::testing::Test {
protected:
    void TearDown() override { restorePlayerDefaults(); }

    std::unique_ptr<MirrorSystem> planned(const Moment& m)
    {
        auto ms = playTo(m, kWidth, kHeight, false);
        plan = std::make_unique<FramePlan>();
        planFrame(*ms, *ms->scene, isFlyThrough, kSizes, *plan);
        return ms;
    }

    static float at(const PixelMap& m, bool v, double x, double y)
    {
        return v ? static_cast<float>(m.yx * x + m.yy * y + m.y0) : static_cast<float>(m.xx * x + m.xy * y + m.x0);
    }

    std::unique_ptr<FramePlan> plan;
};

struct Wedges {
    const char* name;
    float angle;
    int copies;
};

// Every pixel centre away from the seams passes the planes of exactly one
// copy: the wedges tile the screen, the narrower last one included.
TEST_F(FramePlanTest, TheCopiesWedgesCoverTheScreenOnce)
{
    for (const Wedges w : {Wedges{"4", 90.0f, 4}, Wedges{"7, odd, partial", 55.0f, 7},
                           Wedges{"8, even, partial", 50.0f, 8}, Wedges{"24", 15.0f, 24},
                           Wedges{"94", 360.0f / 94.0f, 94}}) {
        SCOPED_TRACE(w.name);
        auto ms = planned({w.name, false, w.angle});
        ASSERT_TRUE(plan->isClipped);
        ASSERT_EQ(plan->nbrCopies, w.copies);
        EXPECT_EQ(plan->nbrPlacements, w.copies * kNbrSprites);
        int wrong = 0;
        for (int y = 0; y < kHeight; y += 3)
            for (int x = 0; x < kWidth; x += 3) {
                int inside = 0;
                double nearest = 1e9;
                for (int c = 0; c < plan->nbrCopies; ++c) {
                    const PixelPlane* p = plan->copies[c].planes;
                    const double a = p[0].a * x + p[0].b * y + p[0].c, b = p[1].a * x + p[1].b * y + p[1].c;
                    if (a >= 0.0 && b >= 0.0)
                        ++inside;
                    // The planes' values are distances in pixels.
                    nearest = std::min(nearest, std::min(std::abs(a) / std::hypot(p[0].a, p[0].b),
                                                         std::abs(b) / std::hypot(p[1].a, p[1].b)));
                }
                if (inside != 1 && nearest > 1.0 && std::hypot(x - kWidth / 2.0, y - kHeight / 2.0) > 2.0)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(FramePlanTest, WithoutMirrorsOneUncutCopyOfTheTenSprites)
{
    for (const Moment& m : {Moment{"mirrors off", false, 15.0f, true}, Moment{"fly-through", true, 0.0f}}) {
        SCOPED_TRACE(m.name);
        auto ms = planned(m);
        EXPECT_FALSE(plan->isClipped);
        EXPECT_EQ(plan->nbrCopies, 1);
        EXPECT_EQ(plan->nbrPlacements, kNbrSprites);
    }
}

// Each sprite's level of detail follows from its size and depth alone: a
// tile of texW 1024 texels over twice its scale, at the distance of its
// plane from the camera, whose view height is twice that distance.
TEST_F(FramePlanTest, ASpritesLevelOfDetailIsLog2OfItsTexelsAPixel)
{
    for (const Moment& m : {Moment{"24", false, 15.0f}, Moment{"fly-through", true, 0.0f, false, false, false, 8.0}}) {
        SCOPED_TRACE(m.name);
        auto ms = planned(m);
        for (int i = 0; i < kNbrSprites; ++i) {
            const Sprite& s = ms->scene->sprites[i];
            const double side = 2.0 * (isFlyThrough ? 2.0 * s.scale : s.scale);
            const double distance = kEyeDistance - (s.pos.z + 1.0);
            const double texelsAPixel = s.texW * 1024.0 / side * (2.0 * distance / kHeight);
            EXPECT_NEAR(plan->placements[i].quad.lod, std::log2(texelsAPixel), 1e-4) << "sprite " << i;
        }
    }
}

// The quad's centre lies where the sprite's centre projects: turned with the
// sprite frame by -t, at its depth.
TEST_F(FramePlanTest, ASpritesQuadIsCentredWhereItsCentreProjects)
{
    auto ms = planned({"fly-through", true, 0.0f, false, false, false, 8.0});
    for (int i = 0; i < kNbrSprites; ++i) {
        const Sprite& s = ms->scene->sprites[i];
        const double turn = -ms->curTime * M_PI / 180.0;
        const double x = s.pos.x * std::cos(turn) - s.pos.y * std::sin(turn);
        const double y = s.pos.x * std::sin(turn) + s.pos.y * std::cos(turn);
        const double pixelsAUnit = kHeight / (2.0 * (kEyeDistance - (s.pos.z + 1.0)));
        const double px = kWidth / 2.0 + x * pixelsAUnit - 0.5, py = kHeight / 2.0 - y * pixelsAUnit - 0.5;
        EXPECT_NEAR(at(plan->placements[i].quad.toQuad, false, px, py), 0.0, 1e-3) << "sprite " << i;
        EXPECT_NEAR(at(plan->placements[i].quad.toQuad, true, px, py), 0.0, 1e-3) << "sprite " << i;
        EXPECT_FLOAT_EQ(plan->placements[i].quad.colour[3], std::clamp(s.alpha, 0.0f, 1.0f));
    }
}

TEST_F(FramePlanTest, TheBackdropsLayersAtTheirKnownPlaces)
{
    auto ms = planned({"24", false, 15.0f});
    const double cx = kWidth / 2.0 - 0.5, cy = kHeight / 2.0 - 0.5;
    // The gradient square's centre, half way from dark to pale, at any turn.
    EXPECT_NEAR(at(plan->gradient.toParameter, false, cx, cy), 0.5, 1e-5);
    // Both cloud layers fill the view; the logo's centre is at (5, -5) in
    // the plane of the clouds, 5.5 units away: 5 / 5.5 half-heights off.
    EXPECT_TRUE(plan->clouds[0].coversView && plan->clouds[1].coversView);
    EXPECT_FALSE(plan->logo.coversView);
    const double unit = kHeight / (2.0 * kEyeDistance);
    EXPECT_NEAR(at(plan->logo.toQuad, false, cx + 5.0 * unit, cy + 5.0 * unit), 0.0, 1e-4);
    EXPECT_NEAR(at(plan->logo.toQuad, true, cx + 5.0 * unit, cy + 5.0 * unit), 0.0, 1e-4);
    EXPECT_FLOAT_EQ(plan->logo.colour[3], 0.15f);
    // 256 x 32 texels over 4 x 0.5 units: 64 texels a unit.
    EXPECT_NEAR(plan->logo.lod, std::log2(64.0 / unit), 1e-4);
}

}  // namespace
