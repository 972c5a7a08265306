#pragma once

// The backdrop's gradient: a square of ±32 units in the plane z = -10, dark
// blue along its top edge and pale blue along its bottom edge. Wider than
// about 1.8 : 1, or narrower than 4 : 5 (sized by its width, such a view
// shows more above and below), the turning square no longer reaches the
// view's corners, so the view gets a margin of eight quads round it that
// carry the edge colours on outwards: every point of the square keeps its
// colour, and the colour past an edge is that edge's.
struct GradientVertex {
    float x, y;
    float r, g, b;
};

struct GradientQuad {
    GradientVertex v[4];  // clockwise as seen by the viewer
};

constexpr float kGradientHalfSide = 32.0f;
constexpr float kGradientPlaneZ = -10.0f;
constexpr int kMaxGradientQuads = 9;

// Distance from the view centre, in the gradient's plane, within which every
// pixel of a view of this size lies, with a margin.
float gradientReach(int viewWidth, int viewHeight);

// The quads that cover a view of this size at every turn of the gradient:
// the square first, then the margin when the square does not reach. Returns
// how many were written.
int gradientQuads(int viewWidth, int viewHeight, GradientQuad (&quads)[kMaxGradientQuads]);

// Draws the quads in the current matrix, turned 8 degrees a second at time t,
// plain and opaque; culling is left off.
void drawGradient(double t, int viewWidth, int viewHeight);
