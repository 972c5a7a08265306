#pragma once

#include "cpu/affine.h"
#include "cpu/mip_chain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// GL's filtering of a repeating texture, one texel at a time, in the 8-bit
// fixed point that software rasterisers sample bytes with: coordinates in
// 1/256 of a texel, each lerp weighted in 256ths and rounded. The readable
// statement of what the vector kernel computes, and its oracle.

struct TexelBytes {
    int r, g, b, a;  // 0 to 255; an alpha texture leaves r, g, b at 255
};

inline int lerpByte(int a, int b, int weight)
{
    return (a * (256 - weight) + b * weight + 128) >> 8;
}

inline TexelBytes texelAt(const MipTexture& t, const MipLevel& l, int x, int y)
{
    const std::size_t i = static_cast<std::size_t>(y) * l.width + x;
    if (t.components == 1)
        return {255, 255, 255, l.texels[i]};
    const std::uint32_t w = reinterpret_cast<const std::uint32_t*>(l.texels)[i];
    return {static_cast<int>(w >> 16 & 255), static_cast<int>(w >> 8 & 255), static_cast<int>(w & 255),
            static_cast<int>(w >> 24)};
}

// The fixed-point position of a level-0 coordinate on a level: its texel
// (floored) and the weight of the next one.
inline void fixedPoint(float coordinate, int level, int& texel, int& weight)
{
    const float x = coordinate * (1.0f / static_cast<float>(1 << level)) - 0.5f;
    const int fixed = static_cast<int>(std::floor(x * 256.0f));
    texel = fixed >> 8;
    weight = fixed & 255;
}

// The same from a coordinate in 1/65536 of a level-0 texel.
inline void fixedPoint(std::int32_t coordinate, int level, int& texel, int& weight)
{
    const int fixed = (coordinate >> (8 + level)) - 128;
    texel = fixed >> 8;
    weight = fixed & 255;
}

// The read of texel ix, iy on a level and its neighbours, weighted.
inline TexelBytes bilinearAt(const MipTexture& t, int level, int ix, int wx, int iy, int wy)
{
    const MipLevel& l = t.levels[level];
    const int x0 = ix & (l.width - 1), x1 = (ix + 1) & (l.width - 1);
    const int y0 = iy & (l.height - 1), y1 = (iy + 1) & (l.height - 1);
    const TexelBytes t00 = texelAt(t, l, x0, y0), t10 = texelAt(t, l, x1, y0);
    const TexelBytes t01 = texelAt(t, l, x0, y1), t11 = texelAt(t, l, x1, y1);
    auto lerp2 = [&](int a00, int a10, int a01, int a11) {
        return lerpByte(lerpByte(a00, a10, wx), lerpByte(a01, a11, wx), wy);
    };
    return {lerp2(t00.r, t10.r, t01.r, t11.r), lerp2(t00.g, t10.g, t01.g, t11.g), lerp2(t00.b, t10.b, t01.b, t11.b),
            lerp2(t00.a, t10.a, t01.a, t11.a)};
}

template <typename Coordinate>
inline TexelBytes bilinearTexel(const MipTexture& t, int level, Coordinate u, Coordinate v)
{
    int ix, wx, iy, wy;
    fixedPoint(u, level, ix, wx);
    fixedPoint(v, level, iy, wy);
    return bilinearAt(t, level, ix, wx, iy, wy);
}

// The two levels a level of detail blends, and the far one's weight in
// 256ths: GL_LINEAR_MIPMAP_LINEAR with GL_LINEAR magnification, or level 0
// alone without mipmaps.
struct LevelPair {
    int near, far, weight;
};

inline LevelPair levelPair(const MipTexture& t, bool hasMipmaps, float lod)
{
    if (!hasMipmaps || lod <= 0.0f)
        return {0, 0, 0};
    const int last = t.nbrLevels - 1;
    if (lod >= static_cast<float>(last))
        return {last, last, 0};
    const int d = static_cast<int>(lod);
    return {d, d + 1, static_cast<int>((lod - static_cast<float>(d)) * 256.0f)};
}

template <typename Coordinate>
inline TexelBytes filteredTexel(const MipTexture& t, const LevelPair& levels, Coordinate u, Coordinate v)
{
    const TexelBytes a = bilinearTexel(t, levels.near, u, v);
    if (levels.weight == 0)
        return a;
    const TexelBytes b = bilinearTexel(t, levels.far, u, v);
    const int w = levels.weight;
    return {lerpByte(a.r, b.r, w), lerpByte(a.g, b.g, w), lerpByte(a.b, b.b, w), lerpByte(a.a, b.a, w)};
}

// An alpha texture's level-0 texel coordinate along one axis as a function
// of the pixel alone, in fixed point with fractionBits below the texel: one
// texture side is exactly 2^32, so the coordinate wraps with the repeating
// texture and a step from pixel to pixel is one addition.
struct FixedAxis {
    std::uint32_t origin, perColumn, perRow;
    int fractionBits;
};

struct FixedMap {
    FixedAxis u, v;
};

inline std::uint32_t wrapped(double v)
{
    const double period = 4294967296.0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::nearbyint(v - period * std::floor(v / period))));
}

inline FixedAxis fixedAxis(float perColumn, float perRow, float origin, int sideShift)
{
    const int bits = 32 - sideShift;
    const double one = std::ldexp(1.0, bits);
    return {wrapped(origin * one), wrapped(perColumn * one), wrapped(perRow * one), bits};
}

inline FixedMap fixedMap(const PixelMap& toTexel, const MipTexture& t)
{
    return {fixedAxis(toTexel.xx, toTexel.xy, toTexel.x0, t.levels[0].widthShift),
            fixedAxis(toTexel.yx, toTexel.yy, toTexel.y0, t.levels[0].heightShift)};
}

inline std::uint32_t fixedAt(const FixedAxis& a, int column, int row)
{
    return a.origin + a.perColumn * static_cast<std::uint32_t>(column) + a.perRow * static_cast<std::uint32_t>(row);
}

// Where a level's texels start and how far to shift for its texel and its
// 8-bit weight. A level whose side is one texel past the halvings reads that
// texel alone, and its weight does not matter.
struct FixedLevel {
    std::uint32_t halfTexel;
    int texelShift, weightShift;
};

inline FixedLevel fixedLevel(int fractionBits, int level)
{
    const int bits = fractionBits + level;
    return {static_cast<std::uint32_t>(std::uint64_t{1} << (bits - 1)), std::min(bits, 31), bits - 8};
}

inline void fixedTexel(std::uint32_t coordinate, const FixedLevel& l, int side, int& texel, int& weight)
{
    const std::uint32_t x = coordinate - l.halfTexel;
    texel = static_cast<int>(x >> l.texelShift) & (side - 1);
    weight = static_cast<int>(x >> l.weightShift) & 255;
}

inline int bilinearAlpha(const MipTexture& t, int level, std::uint32_t u, std::uint32_t v, const FixedMap& m)
{
    const MipLevel& l = t.levels[level];
    int x0, wx, y0, wy;
    fixedTexel(u, fixedLevel(m.u.fractionBits, level), l.width, x0, wx);
    fixedTexel(v, fixedLevel(m.v.fractionBits, level), l.height, y0, wy);
    const int x1 = (x0 + 1) & (l.width - 1), y1 = (y0 + 1) & (l.height - 1);
    const std::uint8_t* row0 = l.texels + static_cast<std::size_t>(y0) * l.width;
    const std::uint8_t* row1 = l.texels + static_cast<std::size_t>(y1) * l.width;
    return lerpByte(lerpByte(row0[x0], row0[x1], wx), lerpByte(row1[x0], row1[x1], wx), wy);
}

// The alpha an alpha texture gives a pixel, at the pixel's fixed-point
// coordinates u, v.
inline int filteredAlpha(const MipTexture& t, const LevelPair& levels, std::uint32_t u, std::uint32_t v,
                         const FixedMap& m)
{
    const int a = bilinearAlpha(t, levels.near, u, v, m);
    if (levels.weight == 0)
        return a;
    return lerpByte(a, bilinearAlpha(t, levels.far, u, v, m), levels.weight);
}
