#pragma once

#include "bench/bench_clock.h"

#include <cstdint>

struct MirrorSystem;

// The size every figure is taken at.
constexpr int kBenchWidth = 1920;
constexpr int kBenchHeight = 1080;

// A clock the benchmarks step by hand: every frame is 1/24 s of the run
// later than the one before, however long it took to draw, so that each
// measured frame shows what the program would show at that moment.
void useSteppedClock();
void stepClock(std::int64_t milliseconds);
constexpr std::int64_t kFrameStepMs = 1000 / 24;

// How a measured frame is drawn.
struct FrameSetup {
    bool isFlyThrough;
    int reflections;         // held for every frame; ignored in fly-through
    bool isInfoShown = false;  // the T key's four lines over the frame
};

// A mirror system in the given display, with the seed fixed, sprites and
// textures made, and some seconds of the run already played so that the
// drift and the sprites are under way (and Mesa has compiled what it needs).
MirrorSystem* makeBenchMirrorSystem(const FrameSetup& setup);

// Puts the held reflection count back: a chance glide must not change the
// work of the frames being measured.
void holdReflections(MirrorSystem& ms, const FrameSetup& setup);

// One frame as renderFrame draws it, without the sleep: drawFrame, the
// information overlay if the setup shows it, then presentation, which for
// the offscreen surface is the swap and the wait for the rasteriser to
// finish the frame.
void drawMeasuredFrame(MirrorSystem& ms, const FrameSetup& setup);

// The floor of a frame: the same clear, camera, backdrop (gradient, clouds,
// logo) and presentation, with no sprite drawn and nothing updated.
void drawBackdropFrame(MirrorSystem& ms);

void presentOffscreen();

