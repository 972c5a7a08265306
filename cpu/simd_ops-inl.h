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

struct FixedPoint {
    VI texel, weight;
};

HWY_INLINE MF insideQuad(DF d, const TexturedQuad& q, const Pixels& p, MF inside)
{
    if (q.coversView)
        return inside;
    const VF one = hn::Set(d, 1.0f);
    const VF u = evaluate(d, q.toQuad.xx, q.toQuad.xy, q.toQuad.x0, p);
    const VF v = evaluate(d, q.toQuad.yx, q.toQuad.yy, q.toQuad.y0, p);
    return hn::And(inside, hn::And(hn::Le(hn::Abs(u), one), hn::Le(hn::Abs(v), one)));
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
