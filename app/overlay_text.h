#pragma once

struct OverlayFont;

constexpr int kTextBufferSize = 512;
extern char gTextBuffer[kTextBufferSize];

// Text in the 640 x 480 overlay space; x, y is the left end of the first
// line's baseline. A formatted text longer than the buffer is cut.
void drawText(const OverlayFont* font, float x, float y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Lines are split at newlines, which are overwritten in place.
void drawString(const OverlayFont* font, float x, float y, char* text);

// One line at a pixel position of a view of width by height pixels (the left
// end of its baseline, from the top-left corner): white over a black shadow
// a pixel down and to the right, which reads over any picture. GL state is
// left as it was.
void drawPixelText(const OverlayFont* font, int x, int y, const char* text, int width, int height);
// How far the line moves the raster position on, in pixels; nothing is
// drawn and GL state is left as it was.
float measurePixelText(const OverlayFont* font, const char* text, int width, int height);

void pushOverlayProjection();
void popOverlayProjection();
