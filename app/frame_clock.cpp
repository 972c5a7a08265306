#include "app/frame_clock.h"

#include "mirror/mirror_state.h"
#include "platform/window.h"

#include <cmath>

bool clockStarted = false;
std::int64_t clockFrequency = 0;
std::int64_t clockOrigin = 0;
double clockSpeed = 1.0;

static ClockSource clockSource = {platformCounter, platformCounterFrequency};

void setClockSource(ClockSource source)
{
    clockSource = source;
}

void setClockSpeed(double speed)
{
    clockSpeed = speed;
}

void resetClock()
{
    clockSource = {platformCounter, platformCounterFrequency};
    clockSpeed = 1.0;
    clockStarted = false;
    clockFrequency = 0;
    clockOrigin = 0;
}

// Whole milliseconds since the origin, in seconds.
static double elapsedSeconds()
{
    const std::int64_t now = clockSource.counter();
    // Split the product so that days of a fast counter cannot overflow it.
    const std::int64_t ticks = now - clockOrigin;
    const std::int64_t elapsedMs =
        (ticks / clockFrequency) * 1000 + ((ticks % clockFrequency) * 1000) / clockFrequency;
    return elapsedMs * static_cast<double>(0.001f);
}

void startClock(MirrorState& ms)
{
    double t = 0.0;
    if (!clockStarted) {
        clockStarted = true;
        clockFrequency = clockSource.frequency();
        clockOrigin = clockSource.counter();
    } else {
        t = elapsedSeconds();
    }
    ms.wallTime = static_cast<float>(t);
    ms.curTime = static_cast<float>(t * clockSpeed);
    ms.lastFpsTime = ms.wallTime;
    ms.frameCount = 0;
    ms.fps = 50.0f;
    ms.isRateMeasured = false;
}

void updateClock(MirrorState& ms)
{
    const double t = elapsedSeconds();
    ms.wallTime = static_cast<float>(t);
    ms.curTime = static_cast<float>(t * clockSpeed);
    const double d = t - ms.lastFpsTime;
    if (d < 1.0) {
        ms.frameCount += 1;
        return;
    }
    const float previous = ms.fps;
    const int oldRate = static_cast<int>(previous);
    ms.fps = static_cast<float>(ms.frameCount / d);
    ms.isRateMeasured = true;
    ms.frameCount = 0;
    ms.lastFpsTime = ms.wallTime;
    if (ms.targetFps == kDesignedTargetFps) {
        if (oldRate > 0)
            ms.frameDelay += (1000 / ms.targetFps - 1000 / oldRate) / 2;
    } else if (previous > 0.0f) {
        // Whole rates step the delay by 25 ms and more at the low aims, and
        // swing it for a minute; the measured rate itself settles at once.
        ms.frameDelay += static_cast<int>(std::lround((1000.0 / ms.targetFps - 1000.0 / previous) / 2));
    }
    if (ms.frameDelay < 1)
        ms.frameDelay = 1;
    if (ms.frameDelay > 1000)
        ms.frameDelay = 1000;
}

void aimClock(MirrorState& ms, int targetFps)
{
    if (targetFps == ms.targetFps)
        return;
    ms.targetFps = targetFps;
    // As the designed 37 ms sits below 24 frames a second's 41 ms.
    ms.frameDelay = 1000 / targetFps - 4;
    // The designed start of 50 would first be corrected against.
    if (targetFps != kDesignedTargetFps)
        ms.fps = static_cast<float>(targetFps);
}
