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

// Forgets the origin and goes back to the platform's counter: the next
// startClock begins a new run.
void resetClock();

void startClock(MirrorState& ms);
void updateClock(MirrorState& ms);

// The pacing's aim, in frames a second; the designed 24 unless changed.
constexpr int kDesignedTargetFps = 24;
void aimClock(MirrorState& ms, int targetFps);
