// The options that change a run, from the command line to the frames, on a
// clock stepped frame by frame.
#include "app/command_line.h"
#include "app/frame_clock.h"
#include "app/run_options.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "platform/messages.h"
#include "scene/cloud_layer.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"
#include "scene/sprite.h"
#include "support/gl_fixture.h"

#include <algorithm>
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
        startRun(request.options);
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

// What a run shows at a moment: the scene's time, the mode and its fade,
// the wedge and its glide, the drift, and each sprite.
struct Shown {
    float curTime, fadeStartTime, nextAngle, animToAngle, spriteSize, spriteSpin;
    bool isFlyThrough, isFading, isAnimating;
    Sprite sprites[kNbrSprites];
};

Shown shownBy(const MirrorSystem& s)
{
    Shown shown{s.curTime, fadeStartTime, s.nextAngle, s.animToAngle, s.scene->spriteSize, s.scene->spriteSpin,
                isFlyThrough, isFadingOut || isFadingIn, s.isAnimating, {}};
    std::copy(s.scene->sprites, s.scene->sprites + kNbrSprites, shown.sprites);
    return shown;
}

struct SpeedCase {
    const char* speed;
    double x;
    int seconds;  // of the clock; whole, so both runs end on a frame of 24 a second
};

// A run at speed X for N seconds against the designed run after X times N:
// the same scene time, so the same sky, clouds and logo, and the same kind
// of picture (mode, drift, tiles, reflections), each frame a step of X
// frames' worth of the designed motion and no more. The frames fall on other
// scene times, so what a frame decides (a re-spawn, a switch, a glide's
// start) comes up to one frame of the faster run later.
TEST_F(RunOptionsTest, ARunAtSpeedXForNSecondsShowsTheDesignedRunAfterXTimesN)
{
    const SpeedCase cases[] = {{"2", 2.0, 20}, {"4", 4.0, 15}, {"0.25", 0.25, 60}, {"1.5", 1.5, 16}};
    for (const SpeedCase& c : cases) {
        for (int seed = 0; seed < 256; seed += 32) {
            SCOPED_TRACE(std::string("speed ") + c.speed + ", seed " + std::to_string(seed));
            calendar = seed;
            const double sceneSeconds = c.x * c.seconds;
            MirrorSystem& designed = start({});
            for (int f = 1; nowMs < sceneSeconds * 1000; ++f) {
                nowMs = frameTime(f);
                designed.advanceFrame(kDrawMirrored);
            }
            ASSERT_EQ(nowMs, sceneSeconds * 1000);
            const Shown want = shownBy(designed);
            // The next start replaces the designed run's system.
            const double wantFromAngle = designed.animFromAngle;

            MirrorSystem& s = start({"--root", "--speed", c.speed});
            float before = s.curTime;
            float lives[kNbrSprites];
            for (int i = 0; i < kNbrSprites; ++i)
                lives[i] = s.scene->sprites[i].life;
            for (int f = 1; nowMs < c.seconds * 1000; ++f) {
                nowMs = frameTime(f);
                s.advanceFrame(kDrawMirrored);
                const double step = c.x * (frameTime(f) - frameTime(f - 1)) / 1000.0;
                ASSERT_NEAR(s.curTime - before, step, 1e-4) << "at " << nowMs << " ms";
                before = s.curTime;
                // Each sprite a frame's step further into its 16-second life, or into the next.
                for (int i = 0; i < kNbrSprites; ++i) {
                    const float life = s.scene->sprites[i].life;
                    const double moved = life >= lives[i] ? life - lives[i] : life + 1.0 - lives[i];
                    ASSERT_NEAR(moved, step / 16.0, 1e-4) << "sprite " << i << " at " << nowMs << " ms";
                    lives[i] = life;
                }
            }
            const Shown got = shownBy(s);
            const double frame = std::max(c.x, 1.0) / 24.0 + 1e-3;  // the longer frame, in scene seconds

            EXPECT_EQ(got.curTime, want.curTime);
            for (const double offset : {0.0, 0.5}) {
                const CloudWindow a = cloudWindow(cloudPhase(got.curTime, offset));
                const CloudWindow b = cloudWindow(cloudPhase(want.curTime, offset));
                EXPECT_EQ(a.opacity, b.opacity);
                EXPECT_EQ(a.width, b.width);
            }
            EXPECT_EQ(got.isFlyThrough, want.isFlyThrough);
            EXPECT_EQ(got.isFading, want.isFading);
            // The switch's start and its flip each wait for a frame.
            EXPECT_NEAR(got.fadeStartTime, want.fadeStartTime, 2 * frame);
            EXPECT_EQ(got.animToAngle, want.animToAngle) << "the same random counts";
            EXPECT_EQ(got.isAnimating, want.isAnimating);
            EXPECT_NEAR(got.nextAngle, want.nextAngle, std::fabs(want.animToAngle - wantFromAngle) * 0.15 + 1e-4);
            EXPECT_NEAR(got.spriteSize, want.spriteSize, 1e-4);
            EXPECT_NEAR(got.spriteSpin, want.spriteSpin, 1e-2);
            for (int i = 0; i < kNbrSprites; ++i) {
                const Sprite& a = got.sprites[i];
                const Sprite& b = want.sprites[i];
                EXPECT_EQ(a.tile, b.tile) << "sprite " << i;
                EXPECT_EQ(a.isTransient, b.isTransient) << "sprite " << i;
                EXPECT_NEAR(a.scale, b.scale, 1e-4) << "sprite " << i;
                EXPECT_NEAR(a.life, b.life, 1e-3) << "sprite " << i;
                EXPECT_NEAR(a.pos.x, b.pos.x, 0.05) << "sprite " << i;
                EXPECT_NEAR(a.pos.y, b.pos.y, 0.05) << "sprite " << i;
                EXPECT_NEAR(a.alpha, b.alpha, frame * 1.1) << "sprite " << i;
            }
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
