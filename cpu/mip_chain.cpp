/*
 * Builds a texture's mip chain in one block of storage, then a second table that lays neighbouring
 * texels side by side for fast filtering. buildMipChain checks the size, converts the pixels into
 * level 0 and lets halve make each further level from the one before. Alpha textures then get
 * buildQuads, colour ones buildColumnPairs. The levels hold pointers into the storages, so these
 * must not be resized afterwards.
 */
#include "cpu/mip_chain.h"

#include <cstdio>
#include <cstring>

static bool isPowerOfTwo(int n)
{
    // n & (n - 1) clears the lowest set bit: 8 & 7 is 0, but 12 & 11 is 8. Zero would pass that
    // test, hence n > 0.
    return n > 0 && (n & (n - 1)) == 0;
}

// Exact for powers of two, which buildMipChain makes sure of: 256 gives 8 and 1 gives 0.
static int log2Of(int n)
{
    int shift = 0;
    while ((1 << shift) < n)
        ++shift;
    return shift;
}

// One level from the one above: boxes of 2 x 2 texels averaged with
// rounding, or, once a side is down to one texel, pairs averaged with the
// half dropped, as gluBuild2DMipmaps makes them.
static void halve(const MipLevel& from, int components, std::uint8_t* to, int width, int height)
{
    // Byte distances to the neighbours; 0 marks a side already down to one texel, where there is
    // nothing to add.
    const int stepX = from.width > 1 ? components : 0;
    const int stepY = from.height > 1 ? from.width * components : 0;
    const int count = (stepX != 0 ? 2 : 1) * (stepY != 0 ? 2 : 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = from.width > 1 ? 2 * x : x, sy = from.height > 1 ? 2 * y : y;
            const std::uint8_t* s = from.texels + (sy * from.width + sx) * components;
            std::uint8_t* d = to + (y * width + x) * components;
            for (int c = 0; c < components; ++c) {
                int sum = s[c];
                if (stepX != 0)
                    sum += s[c + stepX];
                if (stepY != 0) {
                    sum += s[c + stepY];
                    if (stepX != 0)
                        sum += s[c + stepX + stepY];
                }
                // Texels 1, 1, 2, 2 give (6 + 2) / 4 = 2, while a pair 1, 2 gives 3 / 2 = 1.
                d[c] = static_cast<std::uint8_t>((sum + (count == 4 ? 2 : 0)) / count);
            }
        }
}

// Packs each texel with its right, lower and lower right neighbours, lowest byte first, so one
// 32-bit load fetches a 2 x 2 block. The storage takes total words because an alpha texel is one
// byte.
static void buildQuads(MipTexture& t, std::size_t total)
{
    t.quadStorage.assign(total, 0);
    std::uint32_t* next = t.quadStorage.data();
    for (int l = 0; l < t.nbrLevels; ++l) {
        MipLevel& level = t.levels[l];
        const int w = level.width, h = level.height;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The masks wrap the last column and row to the first, which works only for
                // power-of-two sides: at width 4, x = 3 gives x1 = 0.
                const int x1 = (x + 1) & (w - 1), y1 = (y + 1) & (h - 1);
                const std::uint8_t* p = level.texels;
                next[y * w + x] = std::uint32_t{p[y * w + x]} | std::uint32_t{p[y * w + x1]} << 8 |
                                  std::uint32_t{p[y1 * w + x]} << 16 | std::uint32_t{p[y1 * w + x1]} << 24;
            }
        level.quads = next;
        next += static_cast<std::size_t>(w) * h;
    }
}

static void buildColumnPairs(MipTexture& t)
{
    std::size_t total = 0;
    for (int l = 0; l < t.nbrLevels; ++l)
        total += 2 * static_cast<std::size_t>(t.levels[l].width + 1) * t.levels[l].height;
    t.columnPairStorage.assign(total, 0);
    std::uint32_t* next = t.columnPairStorage.data();
    for (int l = 0; l < t.nbrLevels; ++l) {
        MipLevel& level = t.levels[l];
        const int w = level.width, h = level.height;
        const std::uint32_t* words = reinterpret_cast<const std::uint32_t*>(level.texels);
        level.columnPairs = next;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x <= w; ++x, next += 2) {
                const int x0 = x & (w - 1), y1 = (y + 1) & (h - 1);
                next[0] = words[y * w + x0];
                next[1] = words[y1 * w + x0];
            }
    }
}

bool buildMipChain(const std::uint8_t* pixels, int width, int height, int bitsPerPixel, MipTexture& out)
{
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height)) {
        std::fprintf(stderr, "tamberlo: a %d x %d picture has a side that is no power of two\n", width, height);
        return false;
    }
    const bool isAlpha = bitsPerPixel == 8 || bitsPerPixel == 16;
    out.components = isAlpha ? 1 : 4;
    out.nbrLevels = 0;
    std::size_t total = 0;
    // A side that reaches 1 stays there while the other goes on halving: 256 x 64 makes 9 levels.
    // Sizing the storage before filling it keeps the level pointers valid.
    for (int w = width, h = height;; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) {
        total += static_cast<std::size_t>(w) * h * out.components;
        ++out.nbrLevels;
        if (w == 1 && h == 1)
            break;
    }
    if (out.nbrLevels > kMaxMipLevels) {
        std::fprintf(stderr, "tamberlo: a %d x %d picture is too large for a texture\n", width, height);
        return false;
    }
    out.storage.assign(total, 0);

    std::uint8_t* level0 = out.storage.data();
    const std::size_t texels = static_cast<std::size_t>(width) * height;
    if (isAlpha)
        std::memcpy(level0, pixels, texels);
    else
        for (std::size_t i = 0; i < texels; ++i) {
            const std::uint8_t* p = bitsPerPixel == 24 ? pixels + 3 * i : pixels + 4 * i;
            const std::uint32_t a = bitsPerPixel == 24 ? 255 : p[3];
            // Red comes first in the source and blue ends in the low byte: bytes 10, 20, 30 in hex
            // become 0xFF102030 at 24 bits.
            const std::uint32_t word = a << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
            std::memcpy(level0 + 4 * i, &word, 4);
        }

    std::uint8_t* next = level0;
    int w = width, h = height;
    for (int l = 0; l < out.nbrLevels; ++l) {
        MipLevel& level = out.levels[l];
        level.width = w;
        level.height = h;
        level.widthShift = log2Of(w);
        level.heightShift = log2Of(h);
        level.texels = next;
        // Reads the level filled in the previous round, so the levels have to be made in order.
        if (l > 0)
            halve(out.levels[l - 1], out.components, next, w, h);
        next += static_cast<std::size_t>(w) * h * out.components;
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    if (isAlpha)
        buildQuads(out, total);
    else
        buildColumnPairs(out);
    return true;
}
