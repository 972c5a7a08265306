#pragma once

#include <memory>

struct MirrorSystem;

// The four setups the CPU renderer's frames are measured in, on a clock
// stepped by hand: each frame 1/24 s of the run after the one before.
struct Setup {
    const char* name;
    bool isFlyThrough;
    int reflections;  // held for every frame; ignored in fly-through
};
extern const Setup kSetups[4];

// Puts the held reflection count back, so that a chance glide does not
// change the measured work.
void hold(MirrorSystem& ms, const Setup& s);
// The clock one frame on, the count held, the frame's state advanced.
void advanceOne(MirrorSystem& ms, const Setup& s);
// Seventeen seconds of the run played, nothing drawn: the sprites under way.
std::unique_ptr<MirrorSystem> playedSystem(const Setup& s, int width, int height, bool withGl);
