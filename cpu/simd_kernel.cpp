// Compiled once for each SIMD target Highway knows; the widest the processor
// has is picked at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cpu/simd_kernel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "cpu/cpu_frame.h"
#include "cpu/frame_plan.h"
#include "cpu/mip_chain.h"
#include "cpu/scalar_kernel.h"
#include "cpu/simd_kernel.h"
#include "cpu/texel_filter.h"

#include <algorithm>
#include <cmath>

HWY_BEFORE_NAMESPACE();
namespace tamberlo {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;
using MF = hn::Mask<DF>;

struct Pixels {
    VF x, y;
};

HWY_INLINE VF evaluate(DF d, float a, float b, float c, const Pixels& p)
{
    return hn::Add(hn::Add(hn::Mul(hn::Set(d, a), p.x), hn::Mul(hn::Set(d, b), p.y)), hn::Set(d, c));
}

// roundToByte, lane by lane.
HWY_INLINE VI roundToByte(DF d, VF v)
{
    const VF clamped = hn::Min(hn::Max(v, hn::Zero(d)), hn::Set(d, 255.0f));
    return hn::ConvertTo(DI(), hn::Add(clamped, hn::Set(d, 0.5f)));
}

HWY_INLINE VI mulByte(DI di, VI a, VI b)
{
    const VI t = hn::Add(hn::Mul(a, b), hn::Set(di, 128));
    return hn::ShiftRight<8>(hn::Add(t, hn::ShiftRight<8>(t)));
}

// The red and blue bytes of 0xAARRGGBB words, each in a 16-bit field.
HWY_INLINE VI redBlue(DI di, VI w)
{
    return hn::And(w, hn::Set(di, 0x00FF00FF));
}

// mulByte on both fields of a redBlue word at once.
HWY_INLINE VI mulFields(DI di, VI fields, VI alpha)
{
    const VI m = hn::Set(di, 0x00FF00FF);
    const VI t = hn::Add(hn::Mul(fields, alpha), hn::Set(di, 0x00800080));
    return hn::And(hn::ShiftRight<8>(hn::Add(t, hn::And(hn::ShiftRight<8>(t), m))), m);
}

// Source alpha, one minus source alpha, on the pixel words' colour bytes.
HWY_INLINE VI blendWords(DI di, VI source, VI alpha, VI destination)
{
    const VI inverse = hn::Sub(hn::Set(di, 255), alpha);
    const VI byte = hn::Set(di, 0xFF);
    const VI rb = hn::Add(mulFields(di, redBlue(di, source), alpha), mulFields(di, redBlue(di, destination), inverse));
    const VI g = hn::Add(mulByte(di, hn::And(hn::ShiftRight<8>(source), byte), alpha),
                         mulByte(di, hn::And(hn::ShiftRight<8>(destination), byte), inverse));
    return hn::Or(rb, hn::ShiftLeft<8>(g));
}

// lerpByte on every byte of two words, in two passes of two fields.
HWY_INLINE VI lerpWords(DI di, VI a, VI b, VI weight)
{
    const VI m = hn::Set(di, 0x00FF00FF);
    const VI inverse = hn::Sub(hn::Set(di, 256), weight);
    const VI half = hn::Set(di, 0x00800080);
    const VI rb = hn::Add(hn::Add(hn::Mul(hn::And(a, m), inverse), hn::Mul(hn::And(b, m), weight)), half);
    const VI ag = hn::Add(hn::Add(hn::Mul(hn::And(hn::ShiftRight<8>(a), m), inverse),
                                  hn::Mul(hn::And(hn::ShiftRight<8>(b), m), weight)), half);
    return hn::Or(hn::And(hn::ShiftRight<8>(rb), m), hn::And(ag, hn::Set(di, static_cast<std::int32_t>(0xFF00FF00u))));
}

HWY_INLINE VI lerpBytes(DI di, VI a, VI b, VI weight)
{
    const VI sum = hn::Add(hn::Mul(a, hn::Sub(hn::Set(di, 256), weight)), hn::Mul(b, weight));
    return hn::ShiftRight<8>(hn::Add(sum, hn::Set(di, 128)));
}

struct FixedPoint {
    VI texel, weight;
};

HWY_INLINE FixedPoint fixedPoint(DF d, VF coordinate, int level)
{
    DI di;
    const VF x = hn::Sub(hn::Mul(coordinate, hn::Set(d, 1.0f / static_cast<float>(1 << level))), hn::Set(d, 0.5f));
    const VI fixed = hn::ConvertTo(di, hn::Floor(hn::Mul(x, hn::Set(d, 256.0f))));
    return {hn::ShiftRight<8>(fixed), hn::And(fixed, hn::Set(di, 255))};
}

// One level's bilinear read at level-0 coordinates: the alpha byte of an
// alpha texture, or the whole 0xAARRGGBB word of a four-component one.
template <int kComponents>
HWY_INLINE VI bilinear(DF d, const MipTexture& t, int level, VF u, VF v)
{
    DI di;
    const MipLevel& l = t.levels[level];
    const FixedPoint x = fixedPoint(d, u, level), y = fixedPoint(d, v, level);
    const VI maskX = hn::Set(di, l.width - 1), maskY = hn::Set(di, l.height - 1);
    const VI x0 = hn::And(x.texel, maskX);
    const VI row0 = hn::ShiftLeftSame(hn::And(y.texel, maskY), l.widthShift);
    const VI byte = hn::Set(di, 0xFF);
    if constexpr (kComponents == 1) {
        // The four texels of the read in one word.
        const VI q = hn::GatherIndex(di, reinterpret_cast<const std::int32_t*>(l.quads), hn::Add(row0, x0));
        const VI t00 = hn::And(q, byte), t10 = hn::And(hn::ShiftRight<8>(q), byte);
        const VI t01 = hn::And(hn::ShiftRight<16>(q), byte), t11 = hn::And(hn::ShiftRight<24>(q), byte);
        return lerpBytes(di, lerpBytes(di, t00, t10, x.weight), lerpBytes(di, t01, t11, x.weight), y.weight);
    } else {
        const VI one = hn::Set(di, 1);
        const VI x1 = hn::And(hn::Add(x.texel, one), maskX);
        const VI row1 = hn::ShiftLeftSame(hn::And(hn::Add(y.texel, one), maskY), l.widthShift);
        const std::int32_t* base = reinterpret_cast<const std::int32_t*>(l.texels);
        const VI t00 = hn::GatherIndex(di, base, hn::Add(row0, x0));
        const VI t10 = hn::GatherIndex(di, base, hn::Add(row0, x1));
        const VI t01 = hn::GatherIndex(di, base, hn::Add(row1, x0));
        const VI t11 = hn::GatherIndex(di, base, hn::Add(row1, x1));
        return lerpWords(di, lerpWords(di, t00, t10, x.weight), lerpWords(di, t01, t11, x.weight), y.weight);
    }
}

template <int kComponents>
HWY_INLINE VI filtered(DF d, const MipTexture& t, const LevelPair& levels, VF u, VF v)
{
    DI di;
    const VI a = bilinear<kComponents>(d, t, levels.near, u, v);
    if (levels.weight == 0)
        return a;
    const VI b = bilinear<kComponents>(d, t, levels.far, u, v);
    const VI w = hn::Set(di, levels.weight);
    return kComponents == 1 ? lerpBytes(di, a, b, w) : lerpWords(di, a, b, w);
}

HWY_INLINE MF insideQuad(DF d, const TexturedQuad& q, const Pixels& p, MF inside)
{
    if (q.coversView)
        return inside;
    const VF one = hn::Set(d, 1.0f);
    const VF u = evaluate(d, q.toQuad.xx, q.toQuad.xy, q.toQuad.x0, p);
    const VF v = evaluate(d, q.toQuad.yx, q.toQuad.yy, q.toQuad.y0, p);
    return hn::And(inside, hn::And(hn::Le(hn::Abs(u), one), hn::Le(hn::Abs(v), one)));
}

HWY_INLINE VI opacity(DF d, const TexturedQuad& q, VI textureAlpha)
{
    return roundToByte(d, hn::Mul(hn::Set(d, q.colour[3]), hn::ConvertTo(d, textureAlpha)));
}

// A quad of an alpha texture: its own colour, the texture's opacity.
HWY_INLINE void blendAlphaQuad(DF d, const TexturedQuad& q, const MipTexture& t, const LevelPair& levels,
                               const Pixels& p, MF inside, VI& dst)
{
    DI di;
    inside = insideQuad(d, q, p, inside);
    if (hn::AllFalse(d, inside))
        return;
    const VF u = evaluate(d, q.toTexel.xx, q.toTexel.xy, q.toTexel.x0, p);
    const VF v = evaluate(d, q.toTexel.yx, q.toTexel.yy, q.toTexel.y0, p);
    const VI alpha = opacity(d, q, filtered<1>(d, t, levels, u, v));
    std::int32_t colour = 0;
    for (int c = 0; c < 3; ++c) {
        const float v255 = q.colour[c] * 255.0f;
        const int byte = v255 <= 0.0f ? 0 : v255 >= 255.0f ? 255 : static_cast<int>(v255 + 0.5f);
        colour = colour << 8 | byte;
    }
    const VI blended = blendWords(di, hn::Set(di, colour), alpha, dst);
    dst = hn::IfThenElse(hn::RebindMask(di, inside), blended, dst);
}

// A quad of a four-component texture, modulated by its colour.
HWY_INLINE void blendWordQuad(DF d, const TexturedQuad& q, const MipTexture& t, const LevelPair& levels,
                              const Pixels& p, MF inside, VI& dst)
{
    DI di;
    inside = insideQuad(d, q, p, inside);
    if (hn::AllFalse(d, inside))
        return;
    const VF u = evaluate(d, q.toTexel.xx, q.toTexel.xy, q.toTexel.x0, p);
    const VF v = evaluate(d, q.toTexel.yx, q.toTexel.yy, q.toTexel.y0, p);
    VI texel = filtered<4>(d, t, levels, u, v);
    const VI byte = hn::Set(di, 0xFF);
    if (q.colour[0] != 1.0f || q.colour[1] != 1.0f || q.colour[2] != 1.0f) {
        // Only white quads are drawn this way; any other colour multiplies in.
        VI modulated = hn::And(texel, hn::Set(di, static_cast<std::int32_t>(0xFF000000u)));
        for (int c = 0; c < 3; ++c) {
            const VI channel = hn::And(hn::ShiftRightSame(texel, 16 - 8 * c), byte);
            const VI m = roundToByte(d, hn::Mul(hn::Set(d, q.colour[c]), hn::ConvertTo(d, channel)));
            modulated = hn::Or(modulated, hn::ShiftLeftSame(m, 16 - 8 * c));
        }
        texel = modulated;
    }
    const VI alpha = opacity(d, q, hn::And(hn::ShiftRight<24>(texel), byte));
    const VI blended = blendWords(di, texel, alpha, dst);
    dst = hn::IfThenElse(hn::RebindMask(di, inside), blended, dst);
}

HWY_INLINE MF passes(DF d, const PixelPlane& plane, const Pixels& p)
{
    return hn::Ge(evaluate(d, plane.a, plane.b, plane.c, p), hn::Zero(d));
}

void DrawRect(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
              int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom)
{
    const DF d;
    const DI di;
    const int lanes = static_cast<int>(hn::Lanes(d));
    const GradientPlan& g = plan.gradient;
    const VF laneOffsets = hn::Iota(d, 0.0f);
    const VF dark[3] = {hn::Set(d, g.dark[0]), hn::Set(d, g.dark[1]), hn::Set(d, g.dark[2])};
    const VF range[3] = {hn::Set(d, g.pale[0] - g.dark[0]), hn::Set(d, g.pale[1] - g.dark[1]),
                         hn::Set(d, g.pale[2] - g.dark[2])};
    const LevelPair cloudLevels[2] = {
        levelPair(*textures.clouds, plan.clouds[0].hasMipmaps, plan.clouds[0].lod),
        levelPair(*textures.clouds, plan.clouds[1].hasMipmaps, plan.clouds[1].lod)};
    const TexturedQuad& logo = plan.logo;
    const LevelPair logoLevels = levelPair(*textures.logo, logo.hasMipmaps, logo.lod);
    HWY_ALIGN std::uint32_t tail[HWY_MAX_BYTES / sizeof(std::uint32_t)];
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* out = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride;
        const bool rowMeetsLogo = row >= logo.top && row < logo.bottom;
        for (int column = left; column < right; column += lanes) {
            const Pixels p{hn::Add(hn::Set(d, static_cast<float>(column)), laneOffsets),
                           hn::Set(d, static_cast<float>(row))};
            const MF all = hn::FirstN(d, static_cast<size_t>(right - column));
            const VF w = hn::Min(hn::Max(evaluate(d, g.toParameter.xx, g.toParameter.xy, g.toParameter.x0, p),
                                         hn::Zero(d)), hn::Set(d, 1.0f));
            const VF byteScale = hn::Set(d, 255.0f);
            VI dst = hn::Or(hn::Or(hn::ShiftLeft<16>(roundToByte(d, hn::Mul(byteScale, hn::Add(dark[0], hn::Mul(w, range[0]))))),
                                   hn::ShiftLeft<8>(roundToByte(d, hn::Mul(byteScale, hn::Add(dark[1], hn::Mul(w, range[1])))))),
                            roundToByte(d, hn::Mul(byteScale, hn::Add(dark[2], hn::Mul(w, range[2])))));
            blendAlphaQuad(d, plan.clouds[0], *textures.clouds, cloudLevels[0], p, all, dst);
            blendAlphaQuad(d, plan.clouds[1], *textures.clouds, cloudLevels[1], p, all, dst);
            if (rowMeetsLogo && column + lanes > logo.left && column < logo.right)
                blendAlphaQuad(d, logo, *textures.logo, logoLevels, p, all, dst);
            for (int i = 0; i < nbrPlacements; ++i) {
                const SpritePlacement& s = plan.placements[placements[i]];
                const TexturedQuad& q = s.quad;
                if (row < q.top || row >= q.bottom || column + lanes <= q.left || column >= q.right)
                    continue;
                MF inside = all;
                if (plan.isClipped) {
                    const CopyPlan& copy = plan.copies[s.copy];
                    inside = hn::And(inside, hn::And(passes(d, copy.planes[0], p), passes(d, copy.planes[1], p)));
                    if (hn::AllFalse(d, inside))
                        continue;
                }
                const LevelPair levels = levelPair(*textures.picture, q.hasMipmaps, q.lod);
                if (textures.tileReach != nullptr) {
                    // Beyond the tile's reach, widened by the footprint of a
                    // read on the coarser level, every texel read is clear.
                    if (levels.far < kNbrReachLevels) {
                        const float reach = textures.tileReach->reach[s.tile][levels.far] + readFootprint(levels.far);
                        const VF du = hn::Sub(evaluate(d, q.toTexel.xx, q.toTexel.xy, q.toTexel.x0, p), hn::Set(d, s.centreU));
                        const VF dv = hn::Sub(evaluate(d, q.toTexel.yx, q.toTexel.yy, q.toTexel.y0, p), hn::Set(d, s.centreV));
                        inside = hn::And(inside, hn::Le(hn::Add(hn::Mul(du, du), hn::Mul(dv, dv)), hn::Set(d, reach * reach)));
                        if (hn::AllFalse(d, inside))
                            continue;
                    }
                }
                blendWordQuad(d, q, *textures.picture, levels, p, inside, dst);
            }
            const VI packed = hn::Or(dst, hn::Set(di, static_cast<std::int32_t>(0xFF000000u)));
            if (column + lanes <= right) {
                hn::StoreU(packed, di, reinterpret_cast<std::int32_t*>(out + column));
            } else {
                hn::Store(packed, di, reinterpret_cast<std::int32_t*>(tail));
                std::copy(tail, tail + (right - column), out + column);
            }
        }
    }
}

const char* TargetHere()
{
    return hwy::TargetName(HWY_TARGET);
}

}  // namespace HWY_NAMESPACE
}  // namespace tamberlo
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tamberlo {
HWY_EXPORT(DrawRect);
HWY_EXPORT(TargetHere);
}  // namespace tamberlo

void drawRectSimd(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                  int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom)
{
    HWY_DYNAMIC_DISPATCH(tamberlo::DrawRect)(plan, textures, placements, nbrPlacements, frame, left, top, right, bottom);
}

const char* simdTargetName()
{
    return HWY_DYNAMIC_DISPATCH(tamberlo::TargetHere)();
}
#endif
