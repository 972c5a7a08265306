/*
 * Draws a line of text with FreeType into a map of the pixels a notice should cover, then counts
 * how RGB frames agree with that map. In the map 'w' is white text, 's' its black shadow and 0
 * everything else. Its row 0 is the top one, so frames compared with it must be top row first and
 * of the same size.
 */
#include "support/notice_mask.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

NoticeFace::~NoticeFace()
{
    // The face goes first: FT_Done_FreeType also frees the library's faces, so the other order
    // would release it twice.
    if (face_ != nullptr)
        FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_ != nullptr)
        FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool NoticeFace::open(const std::string& path, int index, int pixelHeight)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    // Stored as soon as it exists, so the destructor frees it even if opening the face fails.
    library_ = library;
    if (FT_New_Face(library, path.c_str(), index, &face) != 0)
        return false;
    face_ = face;
    pixelHeight_ = pixelHeight;
    return FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) == 0;
}

NoticeMask NoticeFace::mask(const std::string& text, int width, int height) const
{
    const auto face = static_cast<FT_Face>(face_);
    NoticeMask mask;
    mask.width = width;
    mask.height = height;
    mask.kind.assign(static_cast<std::size_t>(width) * height, 0);
    if (face == nullptr)
        return mask;
    // A first pass adds up the advances, in 1/64 pixel, because the right-aligned start depends on
    // the full width.
    double advance = 0.0;
    for (const char c : text)
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0)
            advance += face->glyph->advance.x / 64.0;
    const int margin = pixelHeight_ / 2;
    // Width 256, pixel height 16 and an advance of 100.4 start the pen at 256 - 8 - 100 = 148.
    // Text too wide for the frame starts at 0 and is clipped on the right.
    double penX = std::max(0.0, width - margin - std::round(advance));
    const int baseline = height - margin;
    std::vector<std::pair<int, int>> ink;
    for (const char c : text) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        // Mono bitmaps hold eight pixels a byte, leftmost in the highest bit: i = 10 tests 0x20 of
        // byte 1. bitmap_top counts upwards from the baseline while y grows downwards, hence the
        // subtraction.
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned i = 0; i < g->bitmap.width; ++i)
                if ((g->bitmap.buffer[r * g->bitmap.pitch + i / 8] & (0x80 >> (i % 8))) != 0)
                    ink.push_back({static_cast<int>(penX) + g->bitmap_left + static_cast<int>(i),
                                   baseline - g->bitmap_top + static_cast<int>(r)});
        penX += g->advance.x / 64.0;
    }
    auto mark = [&](int x, int y, char kind) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            mask.kind[static_cast<std::size_t>(y) * width + x] = kind;
    };
    // All shadows are marked before any white, so that a glyph's shadow never covers its
    // neighbour's text.
    for (const auto& [x, y] : ink)
        mark(x + 1, y + 1, 's');
    for (const auto& [x, y] : ink)
        mark(x, y, 'w');
    // Counted from the finished map, so overlapping or clipped ink is not counted twice or in
    // vain.
    mask.white = static_cast<int>(std::count(mask.kind.begin(), mask.kind.end(), 'w'));
    return mask;
}

int offNotice(const std::vector<unsigned char>& rgb, const NoticeMask& mask)
{
    // A frame of the wrong size counts as wrong at every pixel.
    if (rgb.size() != mask.kind.size() * 3)
        return static_cast<int>(mask.kind.size());
    int off = 0;
    for (std::size_t p = 0; p < mask.kind.size(); ++p) {
        const unsigned char* c = &rgb[p * 3];
        if (mask.kind[p] == 'w')
            off += c[0] != 255 || c[1] != 255 || c[2] != 255;
        else if (mask.kind[p] == 's')
            off += c[0] != 0 || c[1] != 0 || c[2] != 0;
    }
    return off;
}

int whiteOfNotice(const std::vector<unsigned char>& rgb, const NoticeMask& mask)
{
    if (rgb.size() != mask.kind.size() * 3)
        return static_cast<int>(mask.kind.size());
    int white = 0;
    for (std::size_t p = 0; p < mask.kind.size(); ++p) {
        const unsigned char* c = &rgb[p * 3];
        // Adds at most 1 per text pixel, so a fully visible notice gives mask.white.
        white += mask.kind[p] == 'w' && c[0] == 255 && c[1] == 255 && c[2] == 255;
    }
    return white;
}

int differingOutside(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, const NoticeMask& mask)
{
    if (a.size() != b.size() || a.size() != mask.kind.size() * 3)
        return static_cast<int>(mask.kind.size());
    int differing = 0;
    for (std::size_t p = 0; p < mask.kind.size(); ++p)
        if (mask.kind[p] == 0)
            differing += std::memcmp(&a[p * 3], &b[p * 3], 3) != 0;
    return differing;
}
