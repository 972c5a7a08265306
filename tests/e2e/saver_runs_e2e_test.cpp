// Display modes started together, one in each of two windows (as on two
// monitors), draw different runs, not one run twice.
#include "on_test_display.h"
#include "program.h"
#include "run_difference.h"
#include "test_window.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int kWidth = 320, kHeight = 240;

using SaverRuns = OnTestDisplay;

TEST_F(SaverRuns, TwoInstancesStartedTogetherDrawDifferentRuns)
{
    TestWindow first(0, 0, kWidth, kHeight), second(kWidth + 20, 0, kWidth, kHeight);
    ASSERT_TRUE(first.isOpen() && second.isOpen());
    // Mirrored from the start, so that each window shows many sprites at
    // once: a fly-through may show only a few, small ones for a while.
    Program a({}, {"--window-id", first.hexId(), "--mirrored"});
    Program b({}, {"--window-id", second.hexId(), "--mirrored"});
    const WindowGeometry areaA{0, 0, kWidth, kHeight}, areaB{kWidth + 20, 0, kWidth, kHeight};
    ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(screen, areaA) && isDrawn(screen, areaB); }))
        << a.errorOutput() << b.errorOutput();

    // Ten seconds: a slow build draws few frames in less.
    const double difference = leastRunDifference(screen, areaA, areaB, 10.0);
    ASSERT_GE(difference, 0.0) << "no screenshot";
    std::printf("at the most alike shift, %.2f %% of the blocks differ\n", 100.0 * difference);
    EXPECT_GT(difference, kTwoRunsDifference) << "the two windows show one run";
    EXPECT_TRUE(a.isRunning() && b.isRunning()) << a.errorOutput() << b.errorOutput();
}

}  // namespace
