#pragma once

#include "cpu/mip_chain.h"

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

inline TexelBytes bilinearTexel(const MipTexture& t, int level, float u, float v)
{
    const MipLevel& l = t.levels[level];
    int ix, wx, iy, wy;
    fixedPoint(u, level, ix, wx);
    fixedPoint(v, level, iy, wy);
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

inline TexelBytes filteredTexel(const MipTexture& t, const LevelPair& levels, float u, float v)
{
    const TexelBytes a = bilinearTexel(t, levels.near, u, v);
    if (levels.weight == 0)
        return a;
    const TexelBytes b = bilinearTexel(t, levels.far, u, v);
    const int w = levels.weight;
    return {lerpByte(a.r, b.r, w), lerpByte(a.g, b.g, w), lerpByte(a.b, b.b, w), lerpByte(a.a, b.a, w)};
}
