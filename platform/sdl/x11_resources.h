#pragma once

// The X resource Xft.dpi of the display named by DISPLAY: the logical pixels
// per inch that desktops set for text. False when there is no such display
// or the resource is not set or not a number.
bool x11ResourceDpi(double* dpi);
