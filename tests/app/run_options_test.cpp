// The options that change a run, from the command line to the frames, on a
// clock stepped frame by frame.
#include "app/command_line.h"
#include "app/frame_clock.h"
#include "app/run_options.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "platform/messages.h"
#include "scene/display_mode.h"
#include "support/gl_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

std::int64_t nowMs = 0;
std::int64_t steppedCounter() { return nowMs; }
std::int64_t steppedFrequency() { return 1000; }
std::time_t calendar = 77;
std::time_t fixedCalendar() { return calendar; }

class RunOptionsTest : public GLTest {
protected:
    void TearDown() override
    {
        ms.reset();
        resetDisplayMode();
        resetClock();
        setCalendarSource(nullptr);
        GLTest::TearDown();
    }

    // A run started as the program starts one with these arguments.
    MirrorSystem& start(const std::vector<std::string>& arguments)
    {
        const StartRequest request = parseCommandLine(arguments, nullptr);
        EXPECT_EQ(request.error, "");
        resetDisplayMode();
        resetClock();
        setClockSource({steppedCounter, steppedFrequency});
        setCalendarSource(fixedCalendar);
        nowMs = 0;
        startRunDisplayMode(request.options);
        ms = std::make_unique<MirrorSystem>(64, 64);
        applyRunOptions(*ms, request.options);
        return *ms;
    }

    std::unique_ptr<MirrorSystem> ms;
};

// Frame f of a run at 24 frames a second, in whole milliseconds.
std::int64_t frameTime(int f)
{
    return static_cast<std::int64_t>(f) * 1000 / 24;
}

// Every fourth seed a run can start from (the calendar's seconds modulo 256); the
// designed runs of some of them pick a new count within the thirty seconds.
TEST_F(RunOptionsTest, AHeldCountStaysOverThirtySecondsWhateverTheSeed)
{
    int designedChanges = 0;
    for (int seed = 0; seed < 256; seed += 4) {
        calendar = seed;
        for (const bool held : {false, true}) {
            MirrorSystem& s = held ? start({"--reflections", "9"}) : start({});
            const int startCount = s.nbrRef;
            bool changed = false;
            for (int f = 1; nowMs < 30000; ++f) {
                nowMs = frameTime(f);
                s.advanceFrame(kDrawMirrored);
                changed = changed || s.isAnimating || s.nbrRef != startCount;
                if (held) {
                    ASSERT_EQ(s.nbrRef, 9) << "seed " << seed << " at " << nowMs << " ms";
                    ASSERT_NEAR(s.nbrReflections, 9.0, 1e-4) << "seed " << seed << " at " << nowMs << " ms";
                    ASSERT_FALSE(s.isAnimating) << "seed " << seed << ": a glide began at " << nowMs << " ms";
                }
            }
            designedChanges += !held && changed;
        }
    }
    std::printf("the designed runs of %d of 64 seeds change the count within 30 s\n", designedChanges);
    EXPECT_GT(designedChanges, 0) << "no seed would show a held count giving way";
}

TEST_F(RunOptionsTest, TheKeysStillChangeAHeldCountAndTheNewOneStays)
{
    MirrorSystem& s = start({"--reflections", "9"});
    int f = 1;
    for (; nowMs < 10000; ++f) {
        nowMs = frameTime(f);
        s.drawFrame(kDrawMirrored);
    }
    s.handleKey(VK_1);  // a glide to 10
    for (; nowMs < 12100; ++f) {
        nowMs = frameTime(f);
        s.drawFrame(kDrawMirrored);
    }
    for (; nowMs < 30000; ++f) {
        nowMs = frameTime(f);
        s.drawFrame(kDrawMirrored);
        ASSERT_EQ(s.nbrRef, 10) << "at " << nowMs << " ms";
        ASSERT_FALSE(s.isAnimating) << "a glide began at " << nowMs << " ms";
    }
    s.handleKey(VK_RIGHT);
    nowMs = frameTime(f);
    s.drawFrame(kDrawMirrored);
    EXPECT_GT(s.nbrReflections, 10.0f);
}

struct StartCase {
    std::vector<std::string> arguments;
    bool isMirroredAtOnce;
};

TEST_F(RunOptionsTest, MirroredFromTheFirstFrameAndForThirtySeconds)
{
    const StartCase cases[] = {
        {{"--mirrored"}, true},
        {{"--root", "--mirrored", "--reflections", "7"}, true},
        {{}, false},  // the designed fly-through
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "no options" : c.arguments[0]);
        MirrorSystem& s = start(c.arguments);
        nowMs = frameTime(1);
        s.drawFrame(kDrawMirrored);
        EXPECT_EQ(s.isMirrored, c.isMirroredAtOnce) << "the first frame";
        if (!c.isMirroredAtOnce)
            continue;
        for (int f = 2; nowMs < 30000; ++f) {
            nowMs = frameTime(f);
            s.drawFrame(kDrawMirrored);
            ASSERT_TRUE(s.isMirrored) << "at " << nowMs << " ms";
            ASSERT_FALSE(isFadingOut || isFadingIn) << "a switch began at " << nowMs << " ms";
        }
    }
}

struct PacingCase {
    std::vector<std::string> arguments;
    double fps;
};

// Each frame takes its sleep and 5 ms of drawing; the clock steers the sleep.
// Only the frames' state moves on: the pacing is the clock's alone.
TEST_F(RunOptionsTest, ThePacingAimsAtTheRateTheDelayAsksFor)
{
    const PacingCase cases[] = {
        {{}, 24.0},
        {{"--delay", "50000"}, 20.0},
        {{"--delay", "20000"}, 50.0},
        {{"--delay", "1000"}, 60.0},
        {{"--delay", "1000000"}, 5.0},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "no options" : c.arguments[1]);
        MirrorSystem& s = start(c.arguments);
        while (nowMs < 30000) {
            nowMs += s.frameDelay + 5;
            s.advanceFrame(kDrawMirrored);
        }
        ASSERT_TRUE(s.isRateMeasured);
        EXPECT_NEAR(s.fps, c.fps, c.fps * 0.1);
    }
}

}  // namespace
