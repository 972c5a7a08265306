/*
 * Finds the font's file, opens it with FreeType at the pixel height for the DPI and fills the
 * table with a 1-bit bitmap and metrics for each character code. The table is cleared first, so a
 * failure leaves no glyph from an earlier call. Bitmaps are copied out, so nothing in the table
 * depends on FreeType afterwards.
 */
#include "platform/overlay_glyphs.h"

#include "platform/sdl/font_match.h"
#include "text/overlay_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>

// The 1-bit glyph, rows turned bottom-up as glBitmap reads them.
static void rasterise(FT_Face face, unsigned character, OverlayGlyph& glyph)
{
    glyph = OverlayGlyph{};
    // Character 0 and a character that fails to load both leave the glyph undefined.
    if (character == 0 || FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.isDefined = true;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.xorig = static_cast<float>(-slot->bitmap_left);
    // FreeType counts from the baseline up to the top row, glBitmap from the bottom row up to the
    // baseline: 10 rows with a top of 7 give 3 rows below it.
    glyph.yorig = static_cast<float>(glyph.height - slot->bitmap_top);
    // The advance comes in 64ths of a pixel: 448 is 7 pixels.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const int stride = (glyph.width + 7) / 8;
    glyph.rows.assign(static_cast<size_t>(stride) * glyph.height, 0);
    // The source steps by FreeType's pitch, which may be wider than the packed stride. With 10
    // rows, row 0 lands in row 9.
    for (int r = 0; r < glyph.height; ++r)
        std::memcpy(&glyph.rows[static_cast<size_t>(glyph.height - 1 - r) * stride], bitmap.buffer + r * bitmap.pitch,
                    stride);
}

bool rasteriseOverlayGlyphs(const char* face, int pointSize, int weight, int dpi, OverlayGlyphs& out)
{
    for (OverlayGlyph& g : out.glyphs)
        g = OverlayGlyph{};
    FontFile file;
    if (!findFontFile(face, pointSize, weight, file)) {
        std::fprintf(stderr, "tamberlo: no font found for the overlay; it will show no text\n");
        return false;
    }
    FT_Library library = nullptr;
    FT_Face ftFace = nullptr;
    // Each step runs only if the one before succeeded, and the null pointers tell the clean-up
    // what was opened.
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.path.c_str(), file.index, &ftFace) != 0 ||
        FT_Set_Pixel_Sizes(ftFace, 0, fontPixelHeight(pointSize, dpi)) != 0) {
        std::fprintf(stderr, "tamberlo: cannot load the overlay font %s; it will show no text\n", file.path.c_str());
        if (ftFace != nullptr)
            FT_Done_Face(ftFace);
        if (library != nullptr)
            FT_Done_FreeType(library);
        return false;
    }
    for (int i = 0; i < kNbrGlyphCodes; ++i)
        rasterise(ftFace, windows1252ToUnicode(static_cast<unsigned char>(kFirstGlyphCode + i)), out.glyphs[i]);
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
    return true;
}
