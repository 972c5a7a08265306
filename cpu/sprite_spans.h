#pragma once

struct FramePlan;
struct SpritePlacement;

// Where in a block of the frame a sprite placement may change pixels: inside
// its quad, its copy's wedge and, when reach is above 0, the circle of that
// radius (in level-0 texels) round its tile's centre beyond which its reads
// are clear. Worked out once a block, then row by row. The bounds are
// widened for the rounding of the per-pixel tests, which still decide at
// the ends; within the sure part every pixel passes them.

// A column bound that moves along the rows: at + perRow y.
struct RowBound {
    double at, perRow;
};

struct SpriteRows {
    int top, bottom, left, right;  // rows and columns it may touch, right and bottom exclusive
    int sureTop, sureBottom;       // rows whose sure part is not empty for want of a row's test
    int coreTop, coreBottom;       // rows the core's circle may cross
    int nbrLower, nbrUpper;
    RowBound lower[6], upper[6], sureLower[6], sureUpper[6];
    bool hasReach, hasCore;
    bool isCoreWhole;  // the core's circle holds the whole block
    double p, inverseP, q1, q0, s2, s1, s0;  // the circle: p x^2 + 2 (q1 y + q0) x + s2 y^2 + s1 y + s0 <= 0
    double s0Core;                           // s0 of the core's circle
};

struct RowSpan {
    int lo, hi;              // may be touched: empty when lo >= hi
    int sureLo, sureHi;      // inside quad and wedge for certain
    int opaqueLo, opaqueHi;  // and inside the core's circle, a column short of each end for the rounding
};

// core above 0: the radius of the circle round the tile's centre within
// which the placement's reads are opaque; the part of a span inside it
// comes out opaque. Without one, that part is empty.
void prepareSpriteRows(const FramePlan& plan, const SpritePlacement& p, float reach, float core, int left, int top,
                       int right, int bottom, SpriteRows& rows);

RowSpan spriteRowSpan(const SpriteRows& rows, int row);
