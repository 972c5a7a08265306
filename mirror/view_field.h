#pragma once

// How much of the scene a view of a size shows. A vertical field of 90
// degrees shows a 5 : 4 screen 1.25 units across for each unit of depth; a
// screen narrower than that would lose the sides of the picture (the logo
// among them), so it is sized by its width instead: it shows what a 5 : 4
// screen shows across, and more above and below.
struct ViewField {
    double fovy;        // vertical field of view in degrees, as the projection takes it
    double halfHeight;  // tan(fovy / 2): half the view's height one unit in front of the camera
};

// The narrowest aspect still sized by its height.
constexpr double kNarrowestByHeight = 1.25;

// For a view of width x height pixels; an empty one keeps the 90 degrees.
ViewField viewField(int width, int height);
