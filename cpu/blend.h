#pragma once

#include <cstdint>

// A colour channel 0 to 255 from a real value on that scale, rounded.
inline int roundToByte(float v)
{
    if (v <= 0.0f)
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<int>(v + 0.5f);
}

// a times b over 255, rounded, as 8-bit framebuffers blend.
inline int mulByte(int a, int b)
{
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Source alpha, one minus source alpha.
inline int blendByte(int source, int alpha, int destination)
{
    const int sum = mulByte(source, alpha) + mulByte(destination, 255 - alpha);
    return sum > 255 ? 255 : sum;
}
