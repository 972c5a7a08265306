#pragma once

// 224 bitmap display lists for the character codes 32 to 255 (Windows-1252),
// list listBase + i drawing character 32 + i at the raster position and
// moving the raster position on by its advance.
struct OverlayFont {
    unsigned listBase = 0;
    int pixelHeight = 0;  // of the glyphs, at the screen's logical DPI

    // Needs the window's GL context current. The face is matched by the
    // window system, which falls back to the nearest installed font; with no
    // usable font at all the lists stay empty and stderr says why.
    OverlayFont(const char* face, int pointSize, int weight);
    ~OverlayFont();
    OverlayFont(const OverlayFont&) = delete;
    OverlayFont& operator=(const OverlayFont&) = delete;
};
