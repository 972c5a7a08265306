// The display mode a run starts in, read in a process of its own before
// anything has touched it: fly-through with the automatic switch pending.
#include "app/frame_clock.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "scene/display_mode.h"
#include "support/gl_fixture.h"

#include <cstdint>
#include <ctime>

namespace {

std::int64_t nowMs = 0;
std::int64_t steppedCounter() { return nowMs; }
std::int64_t steppedFrequency() { return 1000; }
std::time_t fixedCalendar() { return 77; }

using DisplayModeStart = GLTest;

TEST_F(DisplayModeStart, ARunStartsInFlyThroughAndSwitchesByItselfAfterTenSeconds)
{
    EXPECT_TRUE(isFlyThrough);
    EXPECT_TRUE(isAutoSwitch);
    EXPECT_FALSE(isFadingOut);
    EXPECT_FALSE(isFadingIn);
    EXPECT_EQ(fadeStartTime, 0.0f);

    resetClock();
    setClockSource({steppedCounter, steppedFrequency});
    setCalendarSource(fixedCalendar);
    MirrorSystem ms(64, 64);
    bool wasMirrored = false;
    int switchedAtMs = -1;
    for (nowMs = 40; nowMs <= 40000 && !isFadingIn; nowMs += 40) {
        ms.drawFrame(kDrawMirrored);
        wasMirrored = wasMirrored || ms.isMirrored;
        if (switchedAtMs < 0 && isFadingOut)
            switchedAtMs = static_cast<int>(nowMs);
    }
    EXPECT_FALSE(wasMirrored) << "mirrors before the first switch";
    EXPECT_GT(switchedAtMs, 10000) << "the automatic switch waits for ten seconds";
    EXPECT_TRUE(isFadingIn) << "no automatic switch in forty seconds";
    EXPECT_FALSE(isAutoSwitch);
    EXPECT_FALSE(isFlyThrough);
    resetClock();
    setCalendarSource(nullptr);

    // The reset gives back what the run started with.
    resetDisplayMode();
    EXPECT_TRUE(isFlyThrough);
    EXPECT_TRUE(isAutoSwitch);
    EXPECT_FALSE(isFadingOut || isFadingIn);
    EXPECT_EQ(fadeStartTime, 0.0f);
}

}  // namespace
