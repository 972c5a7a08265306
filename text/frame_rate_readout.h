#pragma once

struct MirrorState;

// The frame-rate readout that --fps asks for: its text and where it stands,
// worked out apart from any drawing so that every renderer shows the same.
struct FrameRateReadout {
    char text[32] = {};  // empty until the clock has measured a rate
    int x = 0;           // the left end of the baseline, in pixels from the
    int y = 0;           // view's top-left corner
};

// Bottom left of ms's view, a half line in from both edges, for glyphs of
// fontPixelHeight pixels; the rate the clock measured over its last second.
FrameRateReadout frameRateReadout(const MirrorState& ms, int fontPixelHeight);
