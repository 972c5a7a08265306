#pragma once

#include "cpu/mip_chain.h"

#include <cmath>

// GL's filtering of a repeating texture, one texel at a time: the readable
// statement of what the vector kernels compute, and their oracle.

// Bilinear at level-0 texel coordinates (u, v) read from the given level,
// each channel 0 to 255. Alpha textures fill only out[3].
inline void bilinearTexel(const MipTexture& t, int level, float u, float v, float out[4])
{
    const MipLevel& l = t.levels[level];
    const float scale = 1.0f / static_cast<float>(1 << level);
    const float x = u * scale - 0.5f, y = v * scale - 0.5f;
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const float fx = x - fx0, fy = y - fy0;
    const int maskX = l.width - 1, maskY = l.height - 1;
    const int x0 = static_cast<int>(fx0) & maskX, x1 = (static_cast<int>(fx0) + 1) & maskX;
    const int y0 = static_cast<int>(fy0) & maskY, y1 = (static_cast<int>(fy0) + 1) & maskY;
    const int n = t.components;
    const std::uint8_t* row0 = l.texels + static_cast<std::size_t>(y0) * l.width * n;
    const std::uint8_t* row1 = l.texels + static_cast<std::size_t>(y1) * l.width * n;
    for (int c = 0; c < n; ++c) {
        const float top = row0[x0 * n + c] + fx * (row0[x1 * n + c] - row0[x0 * n + c]);
        const float bottom = row1[x0 * n + c] + fx * (row1[x1 * n + c] - row1[x0 * n + c]);
        out[n == 1 ? 3 : c] = top + fy * (bottom - top);
    }
}

// What GL_LINEAR_MIPMAP_LINEAR with GL_LINEAR magnification reads at a level
// of detail; without mipmaps, level 0 alone.
inline void filteredTexel(const MipTexture& t, bool hasMipmaps, float lod, float u, float v, float out[4])
{
    if (!hasMipmaps || lod <= 0.0f) {
        bilinearTexel(t, 0, u, v, out);
        return;
    }
    const int last = t.nbrLevels - 1;
    if (lod >= static_cast<float>(last)) {
        bilinearTexel(t, last, u, v, out);
        return;
    }
    const int d = static_cast<int>(lod);
    const float f = lod - static_cast<float>(d);
    float a[4] = {}, b[4] = {};
    bilinearTexel(t, d, u, v, a);
    bilinearTexel(t, d + 1, u, v, b);
    // Each level's result a byte, the two blended in steps of 1/256, as
    // GL's 8-bit sampling does.
    const float weight = std::floor(f * 256.0f) / 256.0f;
    for (int c = 0; c < 4; ++c) {
        const float near = std::floor(a[c] + 0.5f), far = std::floor(b[c] + 0.5f);
        out[c] = near + weight * (far - near);
    }
}
