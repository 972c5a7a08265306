#pragma once

// The part of a sprite's quad that can show anything: the polygon of 16
// sides round the circle of the given reach (in half sides of the quad,
// from its centre), cut to the quad. Beyond the reach every texel the
// sampling reads is clear, so what lies outside would blend to nothing.
// Corners counter-clockwise, in the quad's own coordinates (-1 to 1).
constexpr int kOutlineSides = 16;
constexpr int kMaxOutlinePoints = kOutlineSides + 8;

struct OutlinePoint {
    float x, y;
};

// The quad itself (4 corners) where the reach gets to its corners.
int spriteOutline(double reach, OutlinePoint (&points)[kMaxOutlinePoints]);
