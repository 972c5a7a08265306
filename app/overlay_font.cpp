#include "app/overlay_font.h"

#include "app/font_match.h"
#include "platform/window.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <vector>

static constexpr int kFirstCode = 32;
static constexpr int kNbrCodes = 224;

int fontPixelHeight(int pointSize, int dpi)
{
    return (pointSize * dpi + 36) / 72;
}

unsigned windows1252ToUnicode(unsigned char code)
{
    static const unsigned short high[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
    };
    if (code >= 0x80 && code < 0xA0)
        return high[code - 0x80];
    return code;
}

// One list: the 1-bit glyph, rows turned bottom-up as glBitmap reads them.
static void buildGlyphList(FT_Face face, unsigned list, unsigned character, std::vector<unsigned char>& rows)
{
    glNewList(list, GL_COMPILE);
    if (character != 0 && FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int height = static_cast<int>(bitmap.rows);
        const int stride = (width + 7) / 8;
        rows.assign(static_cast<size_t>(stride) * height, 0);
        for (int r = 0; r < height; ++r) {
            const unsigned char* source = bitmap.buffer + r * bitmap.pitch;
            std::memcpy(&rows[static_cast<size_t>(height - 1 - r) * stride], source, stride);
        }
        glBitmap(width, height, static_cast<float>(-slot->bitmap_left),
                 static_cast<float>(height - slot->bitmap_top), static_cast<float>(slot->advance.x) / 64.0f,
                 0.0f, rows.empty() ? nullptr : rows.data());
    }
    glEndList();
}

OverlayFont::OverlayFont(const char* face, int pointSize, int weight)
{
    listBase = glGenLists(kNbrCodes);
    pixelHeight = fontPixelHeight(pointSize, platformVerticalDpi());
    FontFile file;
    if (!findFontFile(face, pointSize, weight, file)) {
        std::fprintf(stderr, "tamberlo: no font found for the overlay; it will show no text\n");
        return;
    }
    FT_Library library = nullptr;
    FT_Face ftFace = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.path.c_str(), file.index, &ftFace) != 0 ||
        FT_Set_Pixel_Sizes(ftFace, 0, pixelHeight) != 0) {
        std::fprintf(stderr, "tamberlo: cannot load the overlay font %s; it will show no text\n", file.path.c_str());
        if (ftFace != nullptr)
            FT_Done_Face(ftFace);
        if (library != nullptr)
            FT_Done_FreeType(library);
        return;
    }
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> rows;
    for (int i = 0; i < kNbrCodes; ++i)
        buildGlyphList(ftFace, listBase + i, windows1252ToUnicode(static_cast<unsigned char>(kFirstCode + i)), rows);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
}

OverlayFont::~OverlayFont()
{
    if (listBase != 0)
        glDeleteLists(listBase, kNbrCodes);
}
