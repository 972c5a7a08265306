#include "app/frame_clock.h"

#include "mirror/mirror_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

std::int64_t counterNow = 0;
std::int64_t counterFrequency = 1000;
std::int64_t readCounter() { return counterNow; }
std::int64_t readFrequency() { return counterFrequency; }

// The seconds a run shows after whole milliseconds: ms x 0.001f, in double.
float expectedTime(std::int64_t milliseconds)
{
    return static_cast<float>(milliseconds * static_cast<double>(0.001f));
}

struct LongRun {
    const char* name;
    std::int64_t frequency;  // counts per second
    std::int64_t origin;     // counter value when the run began
    std::int64_t elapsedMs;  // how far into the run
};

void PrintTo(const LongRun& run, std::ostream* out)
{
    *out << run.name;
}

class LongRunClock : public ::testing::TestWithParam<LongRun> {
protected:
    void SetUp() override
    {
        counterFrequency = GetParam().frequency;
        counterNow = GetParam().origin;
        resetClock();
        setClockSource({readCounter, readFrequency});
        startClock(ms);
    }
    void TearDown() override { resetClock(); }

    // The counter value at a given millisecond of the run, plus extra counts.
    std::int64_t at(std::int64_t milliseconds, std::int64_t extra = 0) const
    {
        const std::int64_t f = GetParam().frequency;
        return GetParam().origin + (milliseconds / 1000) * f + (milliseconds % 1000) * f / 1000 + extra;
    }

    MirrorState ms;
};

TEST_P(LongRunClock, CutsTheCounterToWholeMilliseconds)
{
    const LongRun& run = GetParam();
    counterNow = at(run.elapsedMs);
    updateClock(ms);
    EXPECT_EQ(ms.curTime, expectedTime(run.elapsedMs));
    // The last count before the next millisecond still reads this one...
    counterNow = at(run.elapsedMs + 1) - 1;
    updateClock(ms);
    EXPECT_EQ(ms.curTime, expectedTime(run.elapsedMs));
    // ...and the restart after a toggle continues the same time line.
    counterNow = at(run.elapsedMs + 1);
    MirrorState rebuilt;
    startClock(rebuilt);
    EXPECT_EQ(rebuilt.curTime, expectedTime(run.elapsedMs + 1));
}

// A program drawing frames that take 5 ms and then sleeping frameDelay, for
// two minutes from the given point of the run: the delay finds its way to
// 24 frames a second and stays there, whatever the time's float step.
TEST_P(LongRunClock, PacingSettlesNearTheTarget)
{
    const LongRun& run = GetParam();
    const std::int64_t drawMs = 5;
    std::int64_t nowMs = run.elapsedMs;
    counterNow = at(nowMs);
    MirrorState paced;
    startClock(paced);
    int measurements = 0, lateMeasurements = 0;
    int lowestDelay = 1000, highestDelay = 0;
    double lateFpsSum = 0.0;
    for (std::int64_t end = nowMs + 120000; nowMs < end;) {
        const int before = paced.frameCount;
        updateClock(paced);
        if (paced.frameCount == 0 && before != 0) {
            ++measurements;
            EXPECT_TRUE(std::isfinite(paced.fps));
            if (nowMs > end - 60000) {
                ++lateMeasurements;
                lateFpsSum += paced.fps;
                lowestDelay = std::min(lowestDelay, paced.frameDelay);
                highestDelay = std::max(highestDelay, paced.frameDelay);
            }
        }
        nowMs += drawMs + paced.frameDelay;
        counterNow = at(nowMs);
    }
    const double lateFps = lateFpsSum / lateMeasurements;
    std::printf("%s: %d measurements; last minute: %.2f fps, delay %d..%d ms\n", run.name, measurements, lateFps,
                lowestDelay, highestDelay);
    EXPECT_GE(measurements, 100) << "about one measurement a second";
    EXPECT_LE(measurements, 130);
    EXPECT_NEAR(lateFps, 24.0, 2.0);
    EXPECT_GE(lowestDelay, 25);
    EXPECT_LE(highestDelay, 50);
}

constexpr std::int64_t kHour = 3600 * 1000;
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::int64_t kNs = 1000000000;

INSTANTIATE_TEST_SUITE_P(
    IntoTheRun, LongRunClock,
    ::testing::Values(
        // SDL's counter on Linux counts nanoseconds since boot.
        LongRun{"OneHourNanoseconds", kNs, 40 * 24 * 3600 * kNs, kHour + 1},
        LongRun{"PastTheMillisecondStepNanoseconds", kNs, 40 * 24 * 3600 * kNs, 16384 * 1000 + 7},
        LongRun{"OneDayNanoseconds", kNs, 40 * 24 * 3600 * kNs, kDay + 123},
        LongRun{"FiftyDaysNanoseconds", kNs, 40 * 24 * 3600 * kNs, 50 * kDay + 999},
        // A 10 MHz counter, as on many other machines, far from its origin.
        LongRun{"SixHoursTenMegahertz", 10000000, std::int64_t{10000000} * 3600 * 24 * 300, 6 * kHour + 500},
        LongRun{"ThreeDaysTenMegahertz", 10000000, std::int64_t{10000000} * 3600 * 24 * 300, 3 * kDay + 1},
        // A processor cycle counter, whose product with 1000 overflows
        // after about a month.
        LongRun{"FortyDaysThreeGigahertz", 2999999999, 0, 40 * kDay + 321},
        // The slowest counter the clock allows.
        LongRun{"TenDaysMillisecondCounter", 1000, 123456789, 10 * kDay + 17}),
    [](const ::testing::TestParamInfo<LongRun>& info) { return std::string(info.param.name); });

}  // namespace
