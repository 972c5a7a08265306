#pragma once

// The texture window and opacity of one cloud layer at a phase 0 <= f < 1.
// The window shrinks fourfold over the cycle while the opacity rises to 1
// at mid-cycle and falls back to 0, so the jump back to the wide window is
// never seen.
struct CloudWindow {
    double opacity;
    double width;   // in s
    double height;  // in t
};
CloudWindow cloudWindow(double phase);

// Phase of a layer at time t; the second layer runs half a cycle behind
// (offset 0.5). A cycle lasts 5 seconds.
double cloudPhase(double t, double offset);

// Scale of the cloud square, large enough to reach past the view's corners
// at every turn.
double cloudScale(int viewWidth, int viewHeight);

// True when even the widest window of the clouds (512 texels across) covers
// more screen pixels than texels, so no pixel of a layer is ever minified.
bool cloudsAreMagnified(int viewWidth, int viewHeight);
