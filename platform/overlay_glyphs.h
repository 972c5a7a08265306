#pragma once

#include "text/overlay_glyphs.h"

// The face as the window system matches it (falling back to the nearest
// installed font) at the point size for a screen of this vertical DPI.
// False, with every glyph undefined and the reason on stderr, when there is
// no usable font at all.
bool rasteriseOverlayGlyphs(const char* face, int pointSize, int weight, int dpi, OverlayGlyphs& out);

// The same characters as the 224 bitmap display lists listBase to
// listBase + 223 of the current GL context, each drawing its character at
// the raster position and moving it on by the advance; with no usable font
// the lists stay empty and stderr says why.
void compileOverlayFontLists(const char* face, int pointSize, int weight, int dpi, unsigned listBase);
