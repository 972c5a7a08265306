/*
 * Compiles list listBase + i from glyph i of the rasterised table.
 */
#include "platform/overlay_glyphs.h"

#include <GL/gl.h>

void compileOverlayFontLists(const char* face, int pointSize, int weight, int dpi, unsigned listBase)
{
    OverlayGlyphs glyphs;
    if (!rasteriseOverlayGlyphs(face, pointSize, weight, dpi, glyphs))
        return;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Glyph rows are padded to whole bytes only: a 9-pixel row takes 2 bytes, where an alignment
    // of 4 would step by 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < kNbrGlyphCodes; ++i) {
        const OverlayGlyph& g = glyphs.glyphs[i];
        glNewList(listBase + i, GL_COMPILE);
        if (g.isDefined)
            glBitmap(g.width, g.height, g.xorig, g.yorig, g.advance, 0.0f, g.rows.empty() ? nullptr : g.rows.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}
