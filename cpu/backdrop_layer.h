#pragma once

#include "cpu/blend.h"
#include "cpu/frame_plan.h"
#include "cpu/texel_filter.h"

// What the backdrop's kernels take from the frame plan, worked out once a
// rectangle: the gradient's bytes as a function of its parameter, and for
// each quad of an alpha texture (cloud layer, logo) its colour and opacity
// in bytes, its levels and its fixed-point texel map.

struct GradientBytes {
    // A channel is base + w slope rounded to the nearest byte (an even one
    // from half way): the colour the parameter w (0 to 1) lerps to.
    float base[3], slope[3];
};

inline GradientBytes gradientBytes(const GradientPlan& g)
{
    GradientBytes b{};
    for (int c = 0; c < 3; ++c) {
        b.base[c] = 255.0f * g.dark[c];
        b.slope[c] = 255.0f * (g.pale[c] - g.dark[c]);
    }
    return b;
}

struct BackdropLayer {
    int rgb[3];   // the quad's colour
    int opacity;  // scales the texture's alpha
    LevelPair levels;
    FixedMap map;
};

inline BackdropLayer backdropLayer(const TexturedQuad& q, const MipTexture& t)
{
    BackdropLayer l{};
    for (int c = 0; c < 3; ++c)
        l.rgb[c] = roundToByte(255.0f * q.colour[c]);
    l.opacity = roundToByte(255.0f * q.colour[3]);
    l.levels = levelPair(t, q.hasMipmaps, q.lod);
    l.map = fixedMap(q.toTexel, t);
    return l;
}
