/*
 * Compiles a font's glyphs into a block of display lists and deletes the block again, so the GL
 * context must be current both times.
 */
#include "app/overlay_font.h"

#include "platform/overlay_glyphs.h"
#include "platform/window.h"
#include "text/overlay_face.h"

#include <GL/gl.h>

static constexpr int kNbrCodes = kNbrGlyphCodes;

OverlayFont::OverlayFont(const char* face, int pointSize, int weight)
{
    listBase = glGenLists(kNbrCodes);
    pixelHeight = fontPixelHeight(pointSize, platformVerticalDpi());
    compileOverlayFontLists(face, pointSize, weight, platformVerticalDpi(), listBase);
}

OverlayFont::~OverlayFont()
{
    if (listBase != 0)
        glDeleteLists(listBase, kNbrCodes);
}
