// The columns the sprite kernel visits in each row, against the per-pixel
// tests of the scalar kernel: no pixel inside a placement's quad and wedge
// (and within the circle given) is left out, every pixel of the part
// called sure passes the tests, and every one called opaque lies in the core
// circle given too. No pixels drawn.
#include "cpu/frame_plan.h"
#include "cpu/sprite_spans.h"
#include "mirror/mirror_system.h"
#include "scene/display_mode.h"
#include "support/frame_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Neither side is a multiple of the block, so the last tiles are cut short: 13 columns from 320
// and 5 rows from 192.
constexpr int kWidth = 333, kHeight = 197, kBlock = 64;
const TextureSizes kSizes{{1024, 1024, 256}, {1024, 256, 32}};

// One coordinate of a pixel map. It stays in float because a pixel right on an edge could fall on
// the other side in double.
float evaluate(float xx, float xy, float x0, float x, float y)
{
    return xx * x + xy * y + x0;
}

// As the scalar kernel decides it.
bool passesTests(const FramePlan& plan, const SpritePlacement& p, int column, int row)
{
    const float x = static_cast<float>(column), y = static_cast<float>(row);
    const PixelMap& m = p.quad.toQuad;
    // The quad runs from -1 to 1 both ways with its edges included; a quad that covers the view
    // needs no test.
    if (!p.quad.coversView && (std::abs(evaluate(m.xx, m.xy, m.x0, x, y)) > 1.0f ||
                               std::abs(evaluate(m.yx, m.yy, m.y0, x, y)) > 1.0f))
        return false;
    // A pixel has to be on the inner side of both planes of its copy; exactly 0 still counts as
    // inside.
    if (plan.isClipped)
        for (const PixelPlane& c : plan.copies[p.copy].planes)
            if (c.a * x + c.b * y + c.c < 0.0f)
                return false;
    return true;
}

// Measures from the sprite's centre in texels and compares squares, so an offset of 3, 4 is within
// a reach of 5. A reach of 0 means no circle, and every pixel is within it.
bool isWithin(const SpritePlacement& p, float reach, int column, int row)
{
    if (reach <= 0.0f)
        return true;
    const PixelMap& t = p.quad.toTexel;
    const double du = t.xx * column + t.xy * row + t.x0 - p.centreU, dv = t.yx * column + t.yy * row + t.y0 - p.centreV;
    return du * du + dv * dv <= double{reach} * reach;
}

// A moment to play to, with the two radii handed to prepareSpriteRows.
struct Case {
    Moment moment;
    float reach;  // 0: no circle
    float core;   // 0: none
};

class SpriteSpans : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { restorePlayerDefaults(); }
};

TEST_P(SpriteSpans, HoldEveryPixelThatPassesAndOnlySuchInTheirSureAndOpaqueParts)
{
    const Case c = GetParam();
    auto ms = playTo(c.moment, kWidth, kHeight, false);
    auto plan = std::make_unique<FramePlan>();
    planFrame(*ms, *ms->scene, isFlyThrough, kSizes, *plan);
    int inside = 0, sure = 0, missed = 0, wronglySure = 0, opaque = 0, wronglyOpaque = 0;
    for (int i = 0; i < plan->nbrPlacements; ++i) {
        const SpritePlacement& p = plan->placements[i];
        for (int top = 0; top < kHeight; top += kBlock)
            for (int left = 0; left < kWidth; left += kBlock) {
                const int right = std::min(left + kBlock, kWidth), bottom = std::min(top + kBlock, kHeight);
                SpriteRows rows;
                // The rows are prepared once for each placement and tile, then asked for each
                // row's span; they hold only for the tile they were prepared for.
                prepareSpriteRows(*plan, p, c.reach, c.core, left, top, right, bottom, rows);
                for (int row = top; row < bottom; ++row) {
                    const RowSpan span = spriteRowSpan(rows, row);
                    for (int column = left; column < right; ++column) {
                        const bool passes = passesTests(*plan, p, column, row);
                        // The spans are half open: hi is the first column past the end.
                        const bool isInSpan = column >= span.lo && column < span.hi;
                        const bool isSure = column >= span.sureLo && column < span.sureHi;
                        // Only a pixel left out counts as an error. A span may hold pixels that
                        // fail the tests, since those outside the sure part still have to be
                        // tested.
                        if (passes && isWithin(p, c.reach, column, row)) {
                            ++inside;
                            missed += !isInSpan;
                        }
                        // The sure part is judged only where it overlaps the span, as columns
                        // outside the span are not visited.
                        if (isSure && isInSpan) {
                            ++sure;
                            wronglySure += !passes;
                        }
                        if (column >= span.opaqueLo && column < span.opaqueHi) {
                            ++opaque;
                            // Opaque is the strictest claim: the pixel must pass the tests, lie in
                            // the core circle and be in the span.
                            wronglyOpaque += !passes || !isWithin(p, c.core, column, row) || !isInSpan;
                        }
                    }
                }
            }
    }
    // Keeps the zero counts from passing on an empty picture. In the same way, the sure part must
    // be more than half as large as the pixels inside, or calling nothing sure would pass.
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(missed, 0) << "of " << inside;
    EXPECT_EQ(wronglySure, 0) << "of " << sure;
    EXPECT_GT(sure, inside / 2);
    EXPECT_EQ(wronglyOpaque, 0) << "of " << opaque;
    // Without a core no pixel may be called opaque; isWithin would accept them all at 0, so this
    // is checked by the count.
    if (c.core > 0.0f)
        EXPECT_GT(opaque, 100);
    else
        EXPECT_EQ(opaque, 0);
}

const Case kCases[] = {
    {{"24 reflections", false, 15.0f}, 0.0f, 0.0f},
    {{"24 reflections, a circle", false, 15.0f}, 60.0f, 30.0f},
    {{"7, odd, partial", false, 55.0f}, 0.0f, 0.0f},
    {{"94 reflections", false, 360.0f / 94.0f}, 40.0f, 25.0f},
    {{"fly-through", true, 0.0f, false, false, false, 8.0}, 0.0f, 40.0f},
    {{"mirrors off", false, 15.0f, true}, 0.0f, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Moments, SpriteSpans, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.moment.name;
    // The comma and the space each become an underscore, so "24 reflections, a circle" turns into
    // 24_reflections__a_circle.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

}  // namespace
