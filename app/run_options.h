#pragma once

#include "app/frame_renderer.h"

#include <string>

struct MirrorSystem;

// What the command line changes about a run. The defaults are the program
// as it runs without options.
struct RunOptions {
    bool showFps = false;       // the frame-rate readout, bottom left
    int targetFps = 24;         // what the frame pacing aims at
    int reflections = 0;        // a count held from the start; 0: it drifts
    bool startsMirrored = false;
    RendererChoice renderer = RendererChoice::Auto;
    std::string imagesPath;     // a picture or a folder of them; empty: the ornaments
    int imageSeconds = 60;      // how long each picture of a folder stays
    bool refusesImages = false; // --no-images: not even XScreenSaver's choice
    double speed = 1.0;         // the scene's seconds in one of the clock's
};

// Bounds of --speed.
constexpr double kSlowestSpeed = 0.25;
constexpr double kFastestSpeed = 4.0;

// Bounds of --image-seconds.
constexpr int kShortestImageSeconds = 5;
constexpr int kLongestImageSeconds = 3600;

// The run's options, set once by the entry point before the first window.
extern RunOptions gRunOptions;

// Pacing bounds for --delay, in frames a second.
constexpr int kLowestTargetFps = 5;
constexpr int kHighestTargetFps = 60;

// The frame rate a delay between frames in microseconds aims at, rounded and
// kept within the pacing bounds; 0 asks for the fastest.
int targetFpsForDelay(long long microseconds);

// Before the first window: the display mode the run starts in and the speed
// of its clock.
void startRun(const RunOptions& options);
// Each window's kaleidoscope, right after it is built: pacing and count.
void applyRunOptions(MirrorSystem& ms, const RunOptions& options);
