// Display modes started together, one in each of two windows (as on two
// monitors), draw different runs, not one run twice.
//
// Two instances of one run show the same picture shifted in time by the
// difference of their starts. So the two windows are shot together, again
// and again for ten seconds (a slow build draws few frames in less), and
// each shot of the second is compared with
// the shot of the first taken that shift later, for every shift up to two
// seconds: one run twice has a shift at which every pair is alike. Pictures
// are compared as 8 x 8-pixel block means of their luminance, which a frame's
// motion hardly changes: played offscreen over 51 seeds, the same run one
// frame apart never differed in more than 0.2 % of the blocks, while two runs
// differed in at least 1.7 % of them at some moment of 2.5 seconds.
#include "on_test_display.h"
#include "program.h"
#include "test_window.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 240, kBlock = 8;

using Blocks = std::vector<float>;

// The mean luminance of each block of the area of a root screenshot.
Blocks blockMeans(const std::vector<unsigned char>& shot, int shotWidth, int left)
{
    Blocks means;
    for (int by = 0; by < kHeight; by += kBlock) {
        for (int bx = left; bx < left + kWidth; bx += kBlock) {
            double sum = 0.0;
            for (int y = by; y < by + kBlock; ++y) {
                for (int x = bx; x < bx + kBlock; ++x) {
                    const unsigned char* p = &shot[(static_cast<size_t>(y) * shotWidth + x) * 3];
                    sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
                }
            }
            means.push_back(static_cast<float>(sum / (kBlock * kBlock)));
        }
    }
    return means;
}

double differingBlocks(const Blocks& a, const Blocks& b)
{
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differing += std::abs(a[i] - b[i]) > 28.0f ? 1 : 0;
    return static_cast<double>(differing) / static_cast<double>(a.size());
}

struct Shot {
    double seconds;  // since the first shot
    Blocks first, second;
};

// For the shift that makes the two windows most alike: the share of blocks
// that differ in the pair of shots that differ most.
double leastDifferenceOverShifts(const std::vector<Shot>& shots)
{
    double least = 1.0;
    for (double shift = -2.0; shift <= 2.0; shift += 0.01) {
        double most = -1.0;
        size_t next = 0;
        for (const Shot& shot : shots) {
            const double wanted = shot.seconds + shift;
            while (next + 1 < shots.size() && shots[next + 1].seconds <= wanted)
                ++next;
            size_t nearest = next;
            if (next + 1 < shots.size() && shots[next + 1].seconds - wanted < wanted - shots[next].seconds)
                nearest = next + 1;
            // A frame lasts about 42 ms; a shot further off than that is no partner.
            if (std::abs(shots[nearest].seconds - wanted) > 0.03)
                continue;
            most = std::max(most, differingBlocks(shot.second, shots[nearest].first));
        }
        if (most >= 0.0)
            least = std::min(least, most);
    }
    return least;
}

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

    std::vector<Shot> shots;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > 10.0)
            break;
        int width = 0, height = 0;
        const std::vector<unsigned char> shot = screen.screenshot(&width, &height);
        ASSERT_FALSE(shot.empty());
        shots.push_back({seconds, blockMeans(shot, width, 0), blockMeans(shot, width, kWidth + 20)});
    }
    const double difference = leastDifferenceOverShifts(shots);
    std::printf("%zu shots; at the most alike shift, %.2f %% of the blocks differ\n", shots.size(),
                100.0 * difference);
    EXPECT_GT(difference, 0.006) << "the two windows show one run";
    EXPECT_TRUE(a.isRunning() && b.isRunning()) << a.errorOutput() << b.errorOutput();
}

}  // namespace
