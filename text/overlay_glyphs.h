#pragma once

#include <vector>

// The overlay's character bitmaps, with no GL: what the GL display lists
// hand to glBitmap and what a frame of our own is drawn with.
struct OverlayGlyph {
    int width = 0, height = 0;
    float xorig = 0.0f, yorig = 0.0f;  // as glBitmap takes them
    float advance = 0.0f;              // raster position moved on by this
    bool isDefined = false;            // codes with no character draw and move nothing
    std::vector<unsigned char> rows;   // 1 bit a pixel, high bit first, bottom row first, rows of (width + 7) / 8 bytes
};

constexpr int kFirstGlyphCode = 32;
constexpr int kNbrGlyphCodes = 224;

// Character codes 32 to 255 (Windows-1252).
struct OverlayGlyphs {
    OverlayGlyph glyphs[kNbrGlyphCodes];
};
