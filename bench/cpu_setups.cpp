/*
 * Plays the mirror system on a clock that moves by a fixed step, so that measured frames don't
 * depend on drawing speed. playedSystem installs the clock and display mode before building the
 * system, then advances it through advanceOne, which benchmarks go on calling once a frame.
 */
#include "bench/cpu_setups.h"

#include "app/frame_clock.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "scene/display_mode.h"

#include <cstdint>
#include <ctime>

namespace {
std::int64_t nowMs = 0;
std::int64_t steppedCounter() { return nowMs; }
std::int64_t steppedFrequency() { return 1000; }
std::time_t fixedCalendar() { return 77; }
constexpr std::int64_t kFrameStepMs = 1000 / 24;
}  // namespace

const Setup kSetups[4] = {{"mirrored:4", false, 4}, {"mirrored:24", false, 24}, {"mirrored:94", false, 94},
                          {"fly-through", true, 0}};

void hold(MirrorSystem& ms, const Setup& s)
{
    if (s.isFlyThrough)
        return;
    ms.isAnimating = false;
    // 24 reflections give 15 degrees. The fly-through setup has 0 and must return before this
    // division.
    ms.nextAngle = static_cast<float>(360.0 / s.reflections);
}

void advanceOne(MirrorSystem& ms, const Setup& s)
{
    nowMs += kFrameStepMs;
    hold(ms, s);
    ms.advanceFrame(kDrawMirrored);
}

std::unique_ptr<MirrorSystem> playedSystem(const Setup& s, int width, int height, bool withGl)
{
    setClockSource({steppedCounter, steppedFrequency});
    setCalendarSource(fixedCalendar);
    resetDisplayMode();
    isFlyThrough = s.isFlyThrough;
    isAutoSwitch = false;
    auto ms = std::make_unique<MirrorSystem>(width, height, withGl);
    for (int i = 0; i < 17 * 24; ++i)
        advanceOne(*ms, s);
    return ms;
}
