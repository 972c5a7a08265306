#pragma once

struct FramePlan;
struct SpritePlacement;

// The columns of one row, from left to right (exclusive), where a sprite
// placement may change a pixel: inside its quad, its copy's wedge and, when
// reach is above 0, the circle of that radius (in level-0 texels) round its
// tile's centre beyond which its reads are clear. Widened for the rounding of
// the per-pixel tests, which still decide; empty when lo >= hi.
struct ColumnSpan {
    int lo, hi;
};

ColumnSpan spriteRowSpan(const FramePlan& plan, const SpritePlacement& p, float reach, int row, int left, int right);
