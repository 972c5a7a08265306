#include "app/frame_clock.h"

#include "mirror/mirror_state.h"
#include "platform/window.h"

bool clockStarted = false;
std::int64_t clockFrequency = 0;
std::int64_t clockOrigin = 0;

static ClockSource clockSource = {platformCounter, platformCounterFrequency};

void setClockSource(ClockSource source)
{
    clockSource = source;
}

void resetClock()
{
    clockSource = {platformCounter, platformCounterFrequency};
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
    if (!clockStarted) {
        clockStarted = true;
        clockFrequency = clockSource.frequency();
        clockOrigin = clockSource.counter();
        ms.curTime = 0.0f;
    } else {
        ms.curTime = static_cast<float>(elapsedSeconds());
    }
    ms.lastFpsTime = ms.curTime;
    ms.frameCount = 0;
    ms.fps = 50.0f;
    ms.isRateMeasured = false;
}

void updateClock(MirrorState& ms)
{
    const double t = elapsedSeconds();
    ms.curTime = static_cast<float>(t);
    const double d = t - ms.lastFpsTime;
    if (d < 1.0) {
        ms.frameCount += 1;
        return;
    }
    const int oldRate = static_cast<int>(ms.fps);
    ms.fps = static_cast<float>(ms.frameCount / d);
    ms.isRateMeasured = true;
    ms.frameCount = 0;
    ms.lastFpsTime = ms.curTime;
    if (oldRate > 0)
        ms.frameDelay += (1000 / ms.targetFps - 1000 / oldRate) / 2;
    if (ms.frameDelay < 1)
        ms.frameDelay = 1;
    if (ms.frameDelay > 1000)
        ms.frameDelay = 1000;
}
