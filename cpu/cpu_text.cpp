/*
 * Draws overlay text straight into a frame's pixels from one-bit glyph bitmaps, following OpenGL's
 * raster position rules. Both entry points convert their position to window coordinates with y up
 * and meet in drawRasterLine, which steps along the characters and passes each defined glyph to
 * drawGlyph, where it is clipped to the frame. Text in the 640 x 480 space is split at newlines
 * first.
 */
#include "cpu/cpu_renderer.h"

#include "text/overlay_glyphs.h"

#include <cmath>
#include <cstring>

namespace {

// The overlay space is 640 x 480 with y down, as its orthographic projection
// lays it over the whole view.
constexpr float kOverlayWidth = 640.0f, kOverlayHeight = 480.0f;
constexpr float kLineSpacing = 10.0f;
// The text colour (0.5, 0.5, 0.75) in a byte framebuffer.
constexpr std::uint32_t kTextColour = 0xFF8080BFu;

void drawGlyph(const OverlayGlyph& g, CpuFrame& frame, float rasterX, float rasterY, std::uint32_t colour)
{
    // Floor puts -0.5 at column -1, off the frame, where a bare cast would pull it to 0.
    const int left = static_cast<int>(std::floor(rasterX - g.xorig));
    const int bottom = static_cast<int>(std::floor(rasterY - g.yorig));
    const int stride = (g.width + 7) / 8;
    for (int j = 0; j < g.height; ++j) {
        const int row = frame.height - 1 - (bottom + j);  // window rows count from the bottom
        if (row < 0 || row >= frame.height)
            continue;
        std::uint32_t* out = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride;
        const unsigned char* bits = g.rows.data() + static_cast<size_t>(j) * stride;
        for (int i = 0; i < g.width; ++i) {
            const int column = left + i;
            // The highest bit is the leftmost pixel: i = 10 tests 0x20 in the row's second byte.
            if (column >= 0 && column < frame.width && (bits[i / 8] & (0x80 >> (i % 8))) != 0)
                out[column] = colour;
        }
    }
}

// One line from a raster position in window coordinates (y up).
void drawRasterLine(const OverlayGlyphs& glyphs, CpuFrame& frame, float rasterX, float rasterY, const char* line,
                    std::size_t length, std::uint32_t colour)
{
    for (std::size_t i = 0; i < length; ++i) {
        const int code = static_cast<unsigned char>(line[i]);
        if (code < kFirstGlyphCode)
            continue;  // names no list
        const OverlayGlyph& g = glyphs.glyphs[code - kFirstGlyphCode];
        // An undefined glyph takes up no room either, since the advance is skipped too.
        if (!g.isDefined)
            continue;
        drawGlyph(g, frame, rasterX, rasterY, colour);
        rasterX += g.advance;
    }
}

// One line from its raster position, which GL takes only inside the view.
void drawLine(const OverlayGlyphs& glyphs, CpuFrame& frame, float x, float y, const char* line, std::size_t length)
{
    // A start outside drops the whole line; one that starts inside and runs off the edge is cut by
    // pixel.
    if (x < 0.0f || x > kOverlayWidth || y < 0.0f || y > kOverlayHeight)
        return;
    const float rasterX = x * static_cast<float>(frame.width) / kOverlayWidth;
    const float rasterY = (1.0f - y / kOverlayHeight) * static_cast<float>(frame.height);
    drawRasterLine(glyphs, frame, rasterX, rasterY, line, length, kTextColour);
}

}  // namespace

void drawCpuText(const OverlayGlyphs& glyphs, CpuFrame& frame, float x, float y, const char* text)
{
    if (text == nullptr)
        return;
    const char* line = text;
    for (;;) {
        const char* newline = std::strchr(line, '\n');
        const std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - line) : std::strlen(line);
        drawLine(glyphs, frame, x, y, line, length);
        // Empty and dropped lines move y too, so "a\n\nb" puts b 20 units below a.
        y += kLineSpacing;
        if (newline == nullptr)
            break;
        line = newline + 1;
    }
}

void drawCpuPixelText(const OverlayGlyphs& glyphs, CpuFrame& frame, int x, int y, const char* text,
                      std::uint32_t colour)
{
    if (text == nullptr || x < 0 || x > frame.width || y < 0 || y > frame.height)
        return;
    // y = 0 becomes a raster position at the frame's full height, its top edge.
    drawRasterLine(glyphs, frame, static_cast<float>(x), static_cast<float>(frame.height - y), text, std::strlen(text),
                   colour);
}
