#pragma once

#include "x11_screen.h"

// The frame is cleared to exact black before anything is drawn; wherever the
// view does not reach, or nothing is drawn at all, it stays so. The picture
// itself has dark parts, but hardly a pixel of exactly 0, 0, 0.
inline bool isClearColour(const unsigned char* rgb)
{
    return rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0;
}

// The part of the window's client area, as on screen now, that shows the
// clear colour: near 0 when the kaleidoscope fills it, near 1 when the view
// is stuck in a corner or nothing is drawn.
double clearFraction(X11Screen& screen, Window window);
