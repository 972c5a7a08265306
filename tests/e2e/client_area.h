#pragma once

#include "x11_screen.h"

// The part of the window's client area, as on screen now, that shows the
// clear colour (black) rather than the picture: 0 when the kaleidoscope
// fills it, near 1 when the view is stuck at a corner or nothing is drawn.
double blackFraction(X11Screen& screen, Window window);
