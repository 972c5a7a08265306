/*
 * Drives the frame clock with a hand-moved counter and checks scene time, measured rate and the
 * frame delay that results. The fixture installs the fake source before startClock is called; a
 * test then moves fakeNow and calls updateClock once per simulated frame. Later tests simulate a
 * minute or two of frames, feeding the delay the clock chose back into the counter, to see where
 * the pacing settles for other target rates and other speeds. The counter and its frequency are
 * globals shared by all the tests, so SetUp puts both back.
 */
#include "app/frame_clock.h"

#include "mirror/mirror_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A counter the test moves by hand, at a frequency of its choosing.
std::int64_t fakeNow = 0;
std::int64_t fakeFrequency = 1000;
std::int64_t fakeCounter() { return fakeNow; }
std::int64_t fakeCounterFrequency() { return fakeFrequency; }

class FrameClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter starts away from zero, so a clock that took raw counts for elapsed time
        // would fail.
        fakeNow = 5000;
        fakeFrequency = 1000;
        resetClock();
        setClockSource({fakeCounter, fakeCounterFrequency});
    }

    void TearDown() override { resetClock(); }

    // Seconds after the origin, counted in the fake counter's units.
    void setTime(double seconds) { fakeNow = 5000 + static_cast<std::int64_t>(seconds * fakeFrequency); }
};

TEST_F(FrameClockTest, FirstMeasurementComesAtTheFirstWholeSecond)
{
    MirrorState ms;
    startClock(ms);
    EXPECT_EQ(ms.curTime, 0.0f);
    EXPECT_EQ(ms.fps, 50.0f);
    // The 24 frames end at 24 x 0.041 = 0.984 s, still inside the first second, so none of them
    // triggers a measurement.
    for (int frame = 1; frame <= 24; ++frame) {
        setTime(frame * 0.041);
        updateClock(ms);
    }
    EXPECT_EQ(ms.frameCount, 24);
    EXPECT_EQ(ms.frameDelay, 37);
    setTime(0.999);
    updateClock(ms);
    EXPECT_EQ(ms.frameCount, 25) << "999 ms is not yet a second";
    setTime(1.0);
    updateClock(ms);
    EXPECT_EQ(ms.frameCount, 0);
    // 24 frames plus the one at 0.999 s make 25 in exactly one second; the frame at 1.0 s takes
    // the measurement and resets the count.
    EXPECT_FLOAT_EQ(ms.fps, 25.0f) << "the measuring frame is not counted";
    EXPECT_EQ(ms.frameDelay, 47) << "the starting rate of 50 corrects by +10";
    EXPECT_EQ(ms.lastFpsTime, ms.curTime);
}

TEST_F(FrameClockTest, TimeMovesInWholeMilliseconds)
{
    fakeFrequency = 3000000;
    MirrorState ms;
    startClock(ms);
    // At 3 MHz a millisecond is 3000 counts, so 2999 extra counts are one short of the next
    // millisecond and the time must still read 2000 ms.
    fakeNow = 5000 + 3000000 * 2 + 2999;  // 2.000999 s
    updateClock(ms);
    EXPECT_EQ(ms.curTime, static_cast<float>(2000 * static_cast<double>(0.001f)));
}

TEST_F(FrameClockTest, LargeCounterValuesKeepWholeMilliseconds)
{
    // A nanosecond counter days into a run: the product with 1000 would not
    // fit in 64 bits.
    fakeFrequency = 1000000000;
    MirrorState ms;
    startClock(ms);
    // 120 days are 10,368,000 s, or about 1.04e16 ns; times 1000 that is about 1.04e19, above the
    // signed 64-bit limit of about 9.22e18. The odd 123456789 ns must come out as 123 ms.
    fakeNow = 5000 + std::int64_t{1000000000} * 86400 * 120 + 123456789;
    updateClock(ms);
    EXPECT_EQ(ms.curTime, static_cast<float>((86400.0 * 120 * 1000 + 123) * static_cast<double>(0.001f)));
}

// The expected delays fit whole-number arithmetic: half of 1000/24 less 1000/rate is added, then
// the result is held within 1 to 1000. For rate 10 that is (41 - 100) / 2 = -29, so 37 becomes 8;
// for rate 1 it is -479, so 700 becomes 221 and 37 stops at 1. Rates below 1 leave the delay
// alone.
struct Correction {
    float previousRate;
    int startDelay;
    int expectedDelay;
};

class CorrectionTable : public FrameClockTest, public ::testing::WithParamInterface<Correction> {};

TEST_P(CorrectionTable, AdjustsTheDelayByTheLaggingRate)
{
    const Correction& c = GetParam();
    MirrorState ms;
    startClock(ms);
    // Set after startClock, which writes its own starting rate and delay and would overwrite
    // these.
    ms.fps = c.previousRate;
    ms.frameDelay = c.startDelay;
    // One and a half seconds without a frame make the next update a measuring one, so a single
    // call applies the correction.
    setTime(1.5);
    updateClock(ms);
    EXPECT_EQ(ms.frameDelay, c.expectedDelay);
    EXPECT_GE(ms.frameDelay, 1);
    EXPECT_LE(ms.frameDelay, 1000);
}

INSTANTIATE_TEST_SUITE_P(Rates, CorrectionTable,
                         ::testing::Values(Correction{50.0f, 37, 47}, Correction{30.0f, 37, 41},
                                           Correction{30.9f, 37, 41}, Correction{24.0f, 37, 37},
                                           Correction{20.0f, 37, 33}, Correction{10.0f, 37, 8},
                                           Correction{1.0f, 37, 1}, Correction{1.0f, 700, 221},
                                           Correction{1001.0f, 37, 57}, Correction{5000.0f, 995, 1000},
                                           Correction{0.0f, 37, 37}, Correction{0.5f, 37, 37}),
                         [](const ::testing::TestParamInfo<Correction>& info) {
                             // Test names can't hold a decimal point, so the rate is multiplied by
                             // ten: 0.5 becomes Rate5, apart from Rate0. The delay separates the
                             // two rows with rate 1.
                             return "Rate" + std::to_string(static_cast<int>(info.param.previousRate * 10)) +
                                    "Delay" + std::to_string(info.param.startDelay);
                         });

TEST_F(FrameClockTest, AnIntervalWithoutFramesMeasuresZeroAndTheNextAppliesNoCorrection)
{
    MirrorState ms;
    startClock(ms);
    setTime(1.0);
    updateClock(ms);  // rate 0 frames over a second
    EXPECT_EQ(ms.fps, 0.0f);
    const int delay = ms.frameDelay;
    // This measurement corrects by the zero rate just stored, which has no frame time to compute
    // with, so the delay must stay as it was.
    setTime(2.5);
    updateClock(ms);
    EXPECT_EQ(ms.frameDelay, delay);
}

TEST_F(FrameClockTest, TheOriginSurvivesARebuiltMirrorSystem)
{
    MirrorState first;
    startClock(first);
    setTime(7.25);
    updateClock(first);
    MirrorState second;
    setTime(9.5);
    startClock(second);
    EXPECT_FLOAT_EQ(second.curTime, 9.5f);
    EXPECT_EQ(second.lastFpsTime, second.curTime);
    EXPECT_EQ(second.fps, 50.0f);
    EXPECT_EQ(second.frameCount, 0);
    // Only 0.9 s have passed since the second start at 9.5 s, though 10.4 s since the origin; the
    // interval counts from the rebuild.
    setTime(10.4);
    updateClock(second);
    EXPECT_EQ(second.frameCount, 1) << "the first measurement comes a second after the rebuild";
    setTime(10.5);
    updateClock(second);
    EXPECT_EQ(second.frameCount, 0);
}

// A program whose frames take drawMs to draw and then sleep frameDelay, for
// two minutes at an aim other than the designed one: no second strays far
// from the aim, and the last minute keeps it.
struct Aim {
    int targetFps;
    int drawMs;
};

class AimTable : public FrameClockTest, public ::testing::WithParamInterface<Aim> {};

TEST_P(AimTable, OtherAimsSettleWithoutSwinging)
{
    const Aim& aim = GetParam();
    MirrorState ms;
    startClock(ms);
    aimClock(ms, aim.targetFps);
    EXPECT_FALSE(ms.isRateMeasured) << "the aim is not shown as a measurement";
    std::int64_t nowMs = 0;
    double lowest = 1000.0, highest = 0.0, lateSum = 0.0;
    int late = 0;
    while (nowMs < 120000) {
        const int before = ms.frameCount;
        fakeNow = 5000 + nowMs;
        updateClock(ms);
        // A count that falls back to zero marks a measurement. Asking for a nonzero count before
        // it leaves out the first update if it finds the count still at zero.
        if (ms.frameCount == 0 && before != 0) {
            lowest = std::min(lowest, static_cast<double>(ms.fps));
            highest = std::max(highest, static_cast<double>(ms.fps));
            if (nowMs > 60000) {
                lateSum += ms.fps;
                ++late;
            }
        }
        // The delay is read after the update, so a correction already shapes the very next frame,
        // as it would in a real loop.
        nowMs += aim.drawMs + ms.frameDelay;
    }
    // Guards the division below: without a measurement in the last minute there is no average to
    // judge.
    ASSERT_GT(late, 0);
    EXPECT_NEAR(lateSum / late, aim.targetFps, aim.targetFps * 0.05);
    EXPECT_GE(lowest, aim.targetFps * 0.6);
    EXPECT_LE(highest, aim.targetFps * 1.4);
}

INSTANTIATE_TEST_SUITE_P(Aims, AimTable,
                         ::testing::Values(Aim{5, 5}, Aim{5, 20}, Aim{6, 20}, Aim{8, 5}, Aim{10, 20}, Aim{20, 5},
                                           Aim{30, 5}),
                         [](const ::testing::TestParamInfo<Aim>& info) {
                             return "Fps" + std::to_string(info.param.targetFps) + "Draw" +
                                    std::to_string(info.param.drawMs) + "ms";
                         });

TEST_F(FrameClockTest, TheDesignedAimKeepsTheDesignedStart)
{
    MirrorState ms;
    startClock(ms);
    aimClock(ms, kDesignedTargetFps);
    EXPECT_EQ(ms.frameDelay, 37);
    EXPECT_EQ(ms.fps, 50.0f);
}

}  // namespace

// A run at a speed other than 1: the scene's time is the speed times the
// clock's, from the start and across a rebuilt mirror system, while the
// frames are paced exactly as at speed 1.
class SpeedTable : public FrameClockTest, public ::testing::WithParamInterface<double> {};

// The frame delays of a minute of frames that take 5 ms to draw.
std::vector<int> pacedDelays(MirrorState& ms, double speed)
{
    std::vector<int> delays;
    // The step runs after the body, so it uses the delay that updateClock has just set.
    for (std::int64_t nowMs = 0; nowMs < 60000; nowMs += 5 + ms.frameDelay) {
        fakeNow = 5000 + nowMs;
        updateClock(ms);
        EXPECT_FLOAT_EQ(ms.curTime, static_cast<float>(speed * nowMs / 1000.0)) << nowMs << " ms";
        delays.push_back(ms.frameDelay);
    }
    return delays;
}

TEST_P(SpeedTable, TheScenesTimeIsTheSpeedTimesTheClocksAndThePacingStays)
{
    const double speed = GetParam();
    MirrorState designed;
    startClock(designed);
    const std::vector<int> designedDelays = pacedDelays(designed, 1.0);

    // Both runs must cover the same counter values for their delays to compare, so the clock is
    // reset and the time set back to the origin. The speed is set before startClock, so it holds
    // from the first moment.
    resetClock();
    setClockSource({fakeCounter, fakeCounterFrequency});
    setClockSpeed(speed);
    setTime(0.0);
    MirrorState ms;
    startClock(ms);
    EXPECT_EQ(ms.curTime, 0.0f);
    // Comparing the vectors checks the number of frames as well as each delay.
    EXPECT_EQ(pacedDelays(ms, speed), designedDelays);
    EXPECT_NEAR(ms.fps, designed.fps, 0.01);
    for (const double seconds : {60.0, 61.5, 100.0}) {
        setTime(seconds);
        updateClock(ms);
        EXPECT_FLOAT_EQ(ms.curTime, static_cast<float>(speed * seconds)) << seconds << " s";
        EXPECT_FLOAT_EQ(ms.wallTime, static_cast<float>(seconds)) << seconds << " s";
    }
    MirrorState rebuilt;
    setTime(130.25);
    startClock(rebuilt);
    EXPECT_FLOAT_EQ(rebuilt.curTime, static_cast<float>(speed * 130.25));
    // 0.75 s of the clock after the rebuild. At speed 2 or 4 the scene has moved 1.5 or 3 s by
    // now, so a rate measured in scene time would already have reset the count.
    setTime(131.0);
    updateClock(rebuilt);
    EXPECT_EQ(rebuilt.frameCount, 1) << "the rate is measured a second of the clock after the rebuild";
    setTime(131.25);
    updateClock(rebuilt);
    EXPECT_EQ(rebuilt.frameCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedTable, ::testing::Values(0.25, 1.0, 2.0, 4.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             // Given in percent, because 0.25 has a decimal point that a test name
                             // can't hold; it becomes Speed25.
                             return "Speed" + std::to_string(static_cast<int>(info.param * 100));
                         });
