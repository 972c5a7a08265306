#include "app/overlay_font.h"

#include "platform/overlay_glyphs.h"
#include "platform/window.h"

#include <GL/gl.h>

static constexpr int kNbrCodes = kNbrGlyphCodes;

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
