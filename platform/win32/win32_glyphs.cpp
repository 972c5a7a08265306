// The overlay's font from GDI: the GL display lists through
// wglUseFontBitmapsA, and the same glyphs as bitmaps for the CPU renderer
// through GetGlyphOutline, so that both draw the same text.
#include "platform/overlay_glyphs.h"
#include "platform/win32/win32_shared.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

// The Comic Neue face the package ships beside the program, for where
// "Comic Sans MS" is not installed.
static const char kStandIn[] = "Comic Neue";
static const wchar_t* const kStandInFiles[] = {L"ComicNeue-Regular.ttf", L"ComicNeue-Regular.otf"};

static bool isFaceSelected(HDC hdc, const char* face)
{
    char selected[LF_FACESIZE] = "";
    GetTextFaceA(hdc, sizeof selected, selected);
    return _stricmp(selected, face) == 0;
}

// Loaded for this process alone, once a run; it stays until the process ends.
static void loadStandIn()
{
    static bool isLoaded = false;
    if (isLoaded)
        return;
    isLoaded = true;
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    wchar_t* folderEnd = wcsrchr(path, L'\\');
    if (folderEnd == nullptr)
        return;
    for (const wchar_t* file : kStandInFiles) {
        const size_t room = static_cast<size_t>(MAX_PATH - (folderEnd + 1 - path));
        if (wcslen(file) >= room)
            continue;
        wcscpy(folderEnd + 1, file);
        if (AddFontResourceExW(path, FR_PRIVATE, nullptr) > 0)
            return;
    }
}

static HFONT createFont(const char* face, int pointSize, int weight, int dpi)
{
    return CreateFontA(-MulDiv(pointSize, dpi, 72), 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                       OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, 0, face);
}

// The face selected into the device context, the stand-in where the face
// asked for is missing; the font that was selected before in previous.
static HFONT selectFont(HDC hdc, const char* face, int pointSize, int weight, int dpi, HGDIOBJ* previous)
{
    HFONT font = createFont(face, pointSize, weight, dpi);
    if (font == nullptr)
        return nullptr;
    *previous = SelectObject(hdc, font);
    if (isFaceSelected(hdc, face) || _stricmp(face, "Comic Sans MS") != 0)
        return font;
    loadStandIn();
    HFONT standIn = createFont(kStandIn, pointSize, weight, dpi);
    if (standIn == nullptr)
        return font;
    SelectObject(hdc, standIn);
    if (!isFaceSelected(hdc, kStandIn)) {
        // Neither is there: the system's own choice for the name asked.
        SelectObject(hdc, font);
        DeleteObject(standIn);
        return font;
    }
    DeleteObject(font);
    return standIn;
}

static void rasterise(HDC hdc, unsigned char code, OverlayGlyph& glyph)
{
    glyph = OverlayGlyph{};
    static const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics;
    const DWORD size = GetGlyphOutlineA(hdc, code, GGO_BITMAP, &metrics, 0, nullptr, &identity);
    if (size == GDI_ERROR)
        return;
    glyph.isDefined = true;
    glyph.advance = static_cast<float>(metrics.gmCellIncX);
    // A blank glyph (the space) has no bitmap, only its advance.
    if (size == 0)
        return;
    std::vector<unsigned char> bitmap(size);
    if (GetGlyphOutlineA(hdc, code, GGO_BITMAP, &metrics, size, bitmap.data(), &identity) == GDI_ERROR) {
        glyph.isDefined = false;
        return;
    }
    glyph.width = static_cast<int>(metrics.gmBlackBoxX);
    glyph.height = static_cast<int>(metrics.gmBlackBoxY);
    glyph.xorig = static_cast<float>(-metrics.gmptGlyphOrigin.x);
    glyph.yorig = static_cast<float>(glyph.height - metrics.gmptGlyphOrigin.y);
    // GDI's rows are top first, each padded to 32 bits; glBitmap's bottom
    // first, byte-aligned.
    const int stride = (glyph.width + 7) / 8;
    const int gdiStride = ((glyph.width + 31) / 32) * 4;
    glyph.rows.assign(static_cast<size_t>(stride) * static_cast<size_t>(glyph.height), 0);
    for (int r = 0; r < glyph.height; ++r)
        std::memcpy(&glyph.rows[static_cast<size_t>(glyph.height - 1 - r) * stride],
                    &bitmap[static_cast<size_t>(r) * gdiStride], static_cast<size_t>(stride));
}

bool rasteriseOverlayGlyphs(const char* face, int pointSize, int weight, int dpi, OverlayGlyphs& out)
{
    for (OverlayGlyph& g : out.glyphs)
        g = OverlayGlyph{};
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = nullptr;
    HFONT font = hdc != nullptr ? selectFont(hdc, face, pointSize, weight, dpi, &previous) : nullptr;
    if (font == nullptr) {
        std::fprintf(stderr, "tamberlo: no font found for the overlay; it will show no text\n");
        if (hdc != nullptr)
            DeleteDC(hdc);
        return false;
    }
    for (int i = 0; i < kNbrGlyphCodes; ++i)
        rasterise(hdc, static_cast<unsigned char>(kFirstGlyphCode + i), out.glyphs[i]);
    SelectObject(hdc, previous);
    DeleteObject(font);
    DeleteDC(hdc);
    return true;
}

// A blank glyph (the space) has no bitmap; Wine's wglUseFontBitmapsA makes
// its list move the raster position by nothing (measured with Wine 8.0 on
// Mesa), and the text runs together. Its list is made again here as it
// should be: no pixels, the glyph's advance.
static void keepBlankAdvances(HDC hdc, unsigned listBase)
{
    static const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    static const GLubyte nothing = 0;
    for (int i = 0; i < kNbrGlyphCodes; ++i) {
        GLYPHMETRICS metrics;
        const unsigned char code = static_cast<unsigned char>(kFirstGlyphCode + i);
        if (GetGlyphOutlineA(hdc, code, GGO_BITMAP, &metrics, 0, nullptr, &identity) != 0)
            continue;
        glNewList(listBase + i, GL_COMPILE);
        glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(metrics.gmCellIncX), 0.0f, &nothing);
        glEndList();
    }
}

void compileOverlayFontLists(const char* face, int pointSize, int weight, int dpi, unsigned listBase)
{
    HDC hdc = wglGetCurrentDC();
    HGDIOBJ previous = nullptr;
    HFONT font = hdc != nullptr ? selectFont(hdc, face, pointSize, weight, dpi, &previous) : nullptr;
    if (font == nullptr) {
        std::fprintf(stderr, "tamberlo: no font found for the overlay; it will show no text\n");
        return;
    }
    if (!wglUseFontBitmapsA(hdc, kFirstGlyphCode, kNbrGlyphCodes, listBase))
        std::fprintf(stderr, "tamberlo: the overlay's glyphs could not be made (error %lu)\n", GetLastError());
    keepBlankAdvances(hdc, listBase);
    SelectObject(hdc, previous);
    DeleteObject(font);
}
