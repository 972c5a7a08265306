/*
 * Pins down the arithmetic of two cloud layers that zoom and fade in turn: phase from time, window
 * and opacity from phase, and scale from the view size.
 */
#include "scene/cloud_layer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CloudLayer, WindowAndOpacityOverTheCycle)
{
    // The width is 0.5 * 4^-phase and the height four times that, so both shrink to a quarter over
    // a cycle. Opacity climbs as 2 * phase, then falls as 2 * (1 - phase).
    const struct {
        double phase, opacity, width, height;
    } cases[] = {
        {0.0, 0.0, 0.5, 2.0},         // invisible, widest
        {0.25, 0.5, 0.353553, 1.414214},
        {0.4999, 0.9998, 0.250035, 1.000139},
        {0.5, 1.0, 0.25, 1.0},        // the second branch, same window
        {0.75, 0.5, 0.176777, 0.707107},
        {0.9999, 0.0002, 0.125017, 0.500069},  // about to jump back, invisible
    };
    for (const auto& c : cases) {
        const CloudWindow w = cloudWindow(c.phase);
        EXPECT_NEAR(w.opacity, c.opacity, 1e-6) << "phase " << c.phase;
        EXPECT_NEAR(w.width, c.width, 1e-6) << "phase " << c.phase;
        EXPECT_NEAR(w.height, c.height, 1e-6) << "phase " << c.phase;
    }
}

TEST(CloudLayer, LayersRunHalfACycleApart)
{
    // A cycle lasts 5: 63.5 / 5 = 12.7 gives phase 0.7, and the half-cycle offset gives 0.2. Their
    // opacities are 0.6 and 0.4.
    const struct {
        double t, first, second;
    } cases[] = {{0.0, 0.0, 0.5}, {1.25, 0.25, 0.75}, {2.5, 0.5, 0.0}, {5.0, 0.0, 0.5}, {63.5, 0.7, 0.2}};
    for (const auto& c : cases) {
        EXPECT_NEAR(cloudPhase(c.t, 0.0), c.first, 1e-9) << "t " << c.t;
        EXPECT_NEAR(cloudPhase(c.t, 0.5), c.second, 1e-9) << "t " << c.t;
        // Their opacities always add up to one.
        EXPECT_NEAR(cloudWindow(cloudPhase(c.t, 0.0)).opacity + cloudWindow(cloudPhase(c.t, 0.5)).opacity,
                    1.0, 1e-9);
    }
}

TEST(CloudLayer, ScaleFillsTheLongerSide)
{
    EXPECT_NEAR(cloudScale(1920, 1080), 7.75 * 1920 / 1080, 1e-9);
    EXPECT_NEAR(cloudScale(1080, 1920), 7.75 * 1920 / 1080, 1e-9);
    EXPECT_DOUBLE_EQ(cloudScale(800, 800), 7.75);
    // A view without height must not cause a division by zero; just finiteness is required, no
    // particular value.
    EXPECT_TRUE(std::isfinite(cloudScale(800, 0)));
}

}  // namespace
