#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MirrorSystem;

// A moment of a run from a fixed seed, reached on a clock stepped by 1/24 s
// with the state moved on frame by frame but nothing drawn, so that any
// renderer can then draw the very same frame.
struct Moment {
    std::string name;
    bool isFlyThrough = false;
    float heldAngle = 0.0f;   // wedge angle held every frame; 0: the run's own
    bool isMirrorOff = false;
    bool isFading = false;    // half way through the fade-out of a mode switch
    bool isGliding = false;   // half way through a glide to 10 reflections
    double seconds = 17.0;
    bool isFadingIn = false;  // with isFading: half way through the fade-in after the flip instead
};

// Sets the clock and calendar sources and the display-mode globals, builds a
// mirror system of the given size in the current context and plays it to the
// moment. restorePlayerDefaults puts the sources and globals back.
// With drawsWithGl false the mirror system touches no GL, and needs no context.
std::unique_ptr<MirrorSystem> playTo(const Moment& moment, int width, int height, bool drawsWithGl = true);
void restorePlayerDefaults();

// The backdrop and a single drawing of the sprites, unturned and unclipped,
// at ms's moment, over a cleared back buffer: a frame without mirrors.
void drawUnmirrored(MirrorSystem& ms);

using Pixels = std::vector<unsigned char>;
// RGB of the back buffer, bottom row first.
Pixels readBackBuffer(int width, int height);

// The largest difference of any channel between two pictures of one size.
int largestDifference(const Pixels& a, const Pixels& b);

// How far one picture is from another, and where the larger differences lie.
struct Agreement {
    double meanDifference = 0.0;  // over every channel of every pixel, in 1/255
    double withinTolerance = 0.0; // share of pixels with every channel within 4
    int beyondTolerance = 0;
    int offSeam = 0;              // of those, more than a pixel from any seam
    int largestOffSeam = 0;       // the largest channel difference among them
    int firstOffSeamX = -1, firstOffSeamY = -1;
};

// Seams are the edges between the wedge copies of ms's frame: rays from the
// screen centre. Without mirrors there are none.
Agreement compareFrames(const Pixels& reference, const Pixels& other, int width, int height,
                        const MirrorSystem& ms);
