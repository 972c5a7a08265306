/*
 * Carries the chosen options into the clock, the display mode and a kaleidoscope, and turns a
 * frame delay into a target rate.
 */
#include "app/run_options.h"

#include "app/frame_clock.h"
#include "mirror/mirror_system.h"
#include "scene/display_mode.h"

RunOptions gRunOptions;

int targetFpsForDelay(long long microseconds)
{
    if (microseconds <= 0)
        return kHighestTargetFps;
    // Adding half the divisor rounds to the nearest rate: 35000 gives 1017500 / 35000 = 29, where
    // plain division would give 28.
    const long long fps = (1000000 + microseconds / 2) / microseconds;
    if (fps < kLowestTargetFps)
        return kLowestTargetFps;
    if (fps > kHighestTargetFps)
        return kHighestTargetFps;
    return static_cast<int>(fps);
}

void startRun(const RunOptions& options)
{
    setClockSpeed(options.speed);
    if (options.startsMirrored)
        startMirrored();
}

void applyRunOptions(MirrorSystem& ms, const RunOptions& options)
{
    aimClock(ms, options.targetFps);
    if (options.reflections != 0)
        ms.holdReflections(options.reflections);
}
