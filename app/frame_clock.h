#pragma once

#include <cstdint>

struct MirrorState;

// Where the clock reads time from: a monotonic counter and its frequency.
// The platform's high-resolution counter by default.
struct ClockSource {
    std::int64_t (*counter)();
    std::int64_t (*frequency)();
};
void setClockSource(ClockSource source);

// The run's time origin, taken by the first startClock and kept across
// window passes.
extern bool clockStarted;
extern std::int64_t clockFrequency;
extern std::int64_t clockOrigin;

// How many seconds of the scene's time pass in one second of the clock's:
// 1 as designed. Everything the scene times runs on curTime and so goes that
// much faster; the frame pacing and the rate it measures keep the clock's
// own seconds. Set before the first startClock of a run.
extern double clockSpeed;
void setClockSpeed(double speed);

// Forgets the origin and the speed and goes back to the platform's counter:
// the next startClock begins a new run.
void resetClock();

void startClock(MirrorState& ms);
void updateClock(MirrorState& ms);

// The pacing's aim, in frames a second; the designed 24 unless changed.
constexpr int kDesignedTargetFps = 24;
void aimClock(MirrorState& ms, int targetFps);
