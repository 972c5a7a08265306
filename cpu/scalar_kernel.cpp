/*
 * Works out each pixel of a rectangle as three integer channels, blends over them what lies on top
 * and packs the result into one frame word. The backdrop half starts from the gradient and never
 * reads the frame; the sprite half starts from the words already there, so it must run second.
 * Quad edges are tested in floats at the pixel's whole column and row, while texels are found in
 * fixed point.
 */
#include "cpu/scalar_kernel.h"

#include "cpu/backdrop_layer.h"
#include "cpu/blend.h"
#include "cpu/cpu_frame.h"
#include "cpu/frame_plan.h"
#include "cpu/texel_filter.h"

#include <algorithm>
#include <cmath>

namespace {

// Each channel must lie in 0 to 255, since packed shifts without masking: a blue of 256 would set
// green's lowest bit.
struct Colour {
    int r, g, b;
};

float evaluate(float xx, float xy, float x0, float x, float y)
{
    // The products are summed before the constant, as in the vector evaluate; another grouping
    // could round differently and move a pixel across an edge.
    return xx * x + xy * y + x0;
}

bool isInside(const TexturedQuad& q, float x, float y)
{
    if (q.coversView)
        return true;
    const float u = evaluate(q.toQuad.xx, q.toQuad.xy, q.toQuad.x0, x, y);
    const float v = evaluate(q.toQuad.yx, q.toQuad.yy, q.toQuad.y0, x, y);
    // The quad spans -1 to 1 on both axes, edges included. With xx 0.5, xy 0 and x0 -3, columns 4
    // to 8 pass on u; column 9 gives 1.5 and is out.
    return std::abs(u) <= 1.0f && std::abs(v) <= 1.0f;
}

// A quad of an alpha texture: its own colour, the texture's alpha scaled
// by its opacity, blended over the pixel.
void blendLayer(const TexturedQuad& q, const BackdropLayer& l, const MipTexture& t, int column, int row, Colour& d)
{
    if (!isInside(q, static_cast<float>(column), static_cast<float>(row)))
        return;
    const int texture = filteredAlpha(t, l.levels, fixedAt(l.map.u, column, row), fixedAt(l.map.v, column, row), l.map);
    const int alpha = mulByte(l.opacity, texture);
    d.r = blendByte(l.rgb[0], alpha, d.r);
    d.g = blendByte(l.rgb[1], alpha, d.g);
    d.b = blendByte(l.rgb[2], alpha, d.b);
}

// A sprite's texel times its quad's colour, byte by byte, as the 8-bit path
// modulates, blended over the pixel with source alpha and one minus source
// alpha.
void blendSprite(const SpritePlacement& p, const MipTexture& t, int column, int row, Colour& d)
{
    const TexturedQuad& q = p.quad;
    if (!isInside(q, static_cast<float>(column), static_cast<float>(row)))
        return;
    const FixedTexelMap& m = p.toTexel;
    // Unsigned words wrap on overflow where signed ones would be undefined, and offsets left of
    // the origin still come out right: column 10 with originX 12 gives 0xFFFFFFFE, times a ux of 3
    // is 0xFFFFFFFA, and added to a u0 of 100 that wraps to 94.
    const std::uint32_t dx = static_cast<std::uint32_t>(column - m.originX);
    const std::uint32_t dy = static_cast<std::uint32_t>(row - m.originY);
    const auto u = static_cast<std::int32_t>(static_cast<std::uint32_t>(m.u0) + dx * static_cast<std::uint32_t>(m.ux) +
                                             dy * static_cast<std::uint32_t>(m.uy));
    const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(m.v0) + dx * static_cast<std::uint32_t>(m.vx) +
                                             dy * static_cast<std::uint32_t>(m.vy));
    const TexelBytes texel = filteredTexel(t, levelPair(t, q.hasMipmaps, q.lod), u, v);
    // Alpha is the top byte: a modulation of 0x80FF4000 gives alpha 128, red 255, green 64 and
    // blue 0.
    auto byte = [&](int shift) { return static_cast<int>(p.modulation >> shift & 255); };
    const int alpha = mulByte(texel.a, byte(24));
    d.r = blendByte(mulByte(texel.r, byte(16)), alpha, d.r);
    d.g = blendByte(mulByte(texel.g, byte(8)), alpha, d.g);
    d.b = blendByte(mulByte(texel.b, byte(0)), alpha, d.b);
}

bool passes(const PixelPlane& p, float x, float y)
{
    return p.a * x + p.b * y + p.c >= 0.0f;
}

std::uint32_t packed(const Colour& d)
{
    return 0xFF000000u | static_cast<std::uint32_t>(d.r) << 16 | static_cast<std::uint32_t>(d.g) << 8 |
           static_cast<std::uint32_t>(d.b);
}

}  // namespace

// Gradient, both cloud layers and the logo, written over whatever the
// rectangle held.
void drawBackdropScalar(const FramePlan& plan, const FrameTextures& textures, CpuFrame& frame, int left, int top,
                        int right, int bottom)
{
    const PixelMap& toParameter = plan.gradient.toParameter;
    const GradientBytes g = gradientBytes(plan.gradient);
    const BackdropLayer clouds[2] = {backdropLayer(plan.clouds[0], *textures.clouds),
                                     backdropLayer(plan.clouds[1], *textures.clouds)};
    const BackdropLayer logo = backdropLayer(plan.logo, *textures.logo);
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* out = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride;
        const float y = static_cast<float>(row);
        // The row's share is summed first and the column's added to it, as in the vector gradient,
        // so that both round alike.
        const float rowParameter = toParameter.xy * y + toParameter.x0;
        for (int column = left; column < right; ++column) {
            const float x = static_cast<float>(column);
            const float w = std::clamp(toParameter.xx * x + rowParameter, 0.0f, 1.0f);
            // In the default rounding mode halves go to even, as they do when the vector kernel
            // adds 2^23: base 10 and slope 5 at w 0.5 give 12.5, kept as 12, while slope 7 gives
            // 13.5, kept as 14.
            Colour d{static_cast<int>(std::nearbyint(g.base[0] + w * g.slope[0])),
                     static_cast<int>(std::nearbyint(g.base[1] + w * g.slope[1])),
                     static_cast<int>(std::nearbyint(g.base[2] + w * g.slope[2]))};
            blendLayer(plan.clouds[0], clouds[0], *textures.clouds, column, row, d);
            blendLayer(plan.clouds[1], clouds[1], *textures.clouds, column, row, d);
            blendLayer(plan.logo, logo, *textures.logo, column, row, d);
            out[column] = packed(d);
        }
    }
}

// The listed sprite placements, in order, over what the rectangle holds.
void drawSpritesScalar(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                       int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom)
{
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* out = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride;
        const float y = static_cast<float>(row);
        for (int column = left; column < right; ++column) {
            const float x = static_cast<float>(column);
            const std::uint32_t word = out[column];
            Colour d{static_cast<int>(word >> 16 & 255), static_cast<int>(word >> 8 & 255),
                     static_cast<int>(word & 255)};
            for (int i = 0; i < nbrPlacements; ++i) {
                const SpritePlacement& p = plan.placements[placements[i]];
                // Both planes of the sprite's copy must pass, zero included; failing one skips
                // this sprite alone, and later ones are still tried.
                if (plan.isClipped) {
                    const CopyPlan& copy = plan.copies[p.copy];
                    if (!passes(copy.planes[0], x, y) || !passes(copy.planes[1], x, y))
                        continue;
                }
                blendSprite(p, *textures.picture, column, row, d);
            }
            out[column] = packed(d);
        }
    }
}

void drawRectScalar(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                    int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom)
{
    drawBackdropScalar(plan, textures, frame, left, top, right, bottom);
    drawSpritesScalar(plan, textures, placements, nbrPlacements, frame, left, top, right, bottom);
}
