// The vector pieces the backdrop and sprite kernels share, for each SIMD
// target the including file is compiled for.
#if defined(TAMBERLO_CPU_SIMD_OPS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef TAMBERLO_CPU_SIMD_OPS_INL_H_
#undef TAMBERLO_CPU_SIMD_OPS_INL_H_
#else
#define TAMBERLO_CPU_SIMD_OPS_INL_H_
#endif

#include <hwy/highway.h>

#include "cpu/frame_plan.h"
#include "cpu/mip_chain.h"
#include "cpu/texel_filter.h"

#include <algorithm>
#include <cstdint>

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

// A vector of a row's pixel words from column on; past right (the end of
// the rectangle) through a scratch vector, so nothing beyond it is touched.
HWY_INLINE VI loadRow(DF d, const std::uint32_t* out, int column, int right, std::uint32_t* tail)
{
    const DI di;
    const int lanes = static_cast<int>(hn::Lanes(d));
    if (column + lanes <= right)
        return hn::LoadU(di, reinterpret_cast<const std::int32_t*>(out + column));
    std::fill(tail, tail + lanes, 0u);
    std::copy(out + column, out + right, tail);
    return hn::Load(di, reinterpret_cast<const std::int32_t*>(tail));
}

HWY_INLINE void storeRow(DF d, VI words, std::uint32_t* out, int column, int right, std::uint32_t* tail)
{
    const DI di;
    const int lanes = static_cast<int>(hn::Lanes(d));
    if (column + lanes <= right) {
        hn::StoreU(words, di, reinterpret_cast<std::int32_t*>(out + column));
    } else {
        hn::Store(words, di, reinterpret_cast<std::int32_t*>(tail));
        std::copy(tail, tail + (right - column), out + column);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace tamberlo
HWY_AFTER_NAMESPACE();

#endif
