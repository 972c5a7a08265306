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

HWY_INLINE VI blendByte(DI di, VI source, VI alpha, VI destination)
{
    const VI sum = hn::Add(mulByte(di, source, alpha), mulByte(di, destination, hn::Sub(hn::Set(di, 255), alpha)));
    return hn::Min(sum, hn::Set(di, 255));
}

struct Rgb {
    VI r, g, b;
};

// One level's bilinear read at level-0 coordinates; channels 0 to 255 in
// float. For alpha textures only a[3] is filled.
struct Texel {
    VF c[4];
};

template <int kComponents>
HWY_INLINE Texel bilinear(DF d, const MipTexture& t, int level, VF u, VF v)
{
    DI di;
    const MipLevel& l = t.levels[level];
    const VF scale = hn::Set(d, 1.0f / static_cast<float>(1 << level));
    const VF half = hn::Set(d, 0.5f);
    const VF x = hn::Sub(hn::Mul(u, scale), half), y = hn::Sub(hn::Mul(v, scale), half);
    const VF fx0 = hn::Floor(x), fy0 = hn::Floor(y);
    const VF fx = hn::Sub(x, fx0), fy = hn::Sub(y, fy0);
    const VI ix = hn::ConvertTo(di, fx0), iy = hn::ConvertTo(di, fy0);
    const VI one = hn::Set(di, 1);
    const VI maskX = hn::Set(di, l.width - 1), maskY = hn::Set(di, l.height - 1);
    const VI x0 = hn::And(ix, maskX), x1 = hn::And(hn::Add(ix, one), maskX);
    const VI y0 = hn::And(iy, maskY), y1 = hn::And(hn::Add(iy, one), maskY);
    const VI row0 = hn::ShiftLeftSame(y0, l.widthShift), row1 = hn::ShiftLeftSame(y1, l.widthShift);
    Texel out;
    if constexpr (kComponents == 1) {
        // Bytes: four read at each byte's offset, the first kept.
        const std::int32_t* base = reinterpret_cast<const std::int32_t*>(l.texels);
        const VI byte = hn::Set(di, 0xFF);
        const VF t00 = hn::ConvertTo(d, hn::And(hn::GatherOffset(di, base, hn::Add(row0, x0)), byte));
        const VF t10 = hn::ConvertTo(d, hn::And(hn::GatherOffset(di, base, hn::Add(row0, x1)), byte));
        const VF t01 = hn::ConvertTo(d, hn::And(hn::GatherOffset(di, base, hn::Add(row1, x0)), byte));
        const VF t11 = hn::ConvertTo(d, hn::And(hn::GatherOffset(di, base, hn::Add(row1, x1)), byte));
        const VF top = hn::Add(t00, hn::Mul(fx, hn::Sub(t10, t00)));
        const VF bottom = hn::Add(t01, hn::Mul(fx, hn::Sub(t11, t01)));
        out.c[3] = hn::Add(top, hn::Mul(fy, hn::Sub(bottom, top)));
    } else {
        const std::int32_t* base = reinterpret_cast<const std::int32_t*>(l.texels);
        const VI p00 = hn::GatherIndex(di, base, hn::Add(row0, x0));
        const VI p10 = hn::GatherIndex(di, base, hn::Add(row0, x1));
        const VI p01 = hn::GatherIndex(di, base, hn::Add(row1, x0));
        const VI p11 = hn::GatherIndex(di, base, hn::Add(row1, x1));
        const VI byte = hn::Set(di, 0xFF);
        for (int c = 0; c < 4; ++c) {
            const int shift = 8 * c;
            const VF t00 = hn::ConvertTo(d, hn::And(hn::ShiftRightSame(p00, shift), byte));
            const VF t10 = hn::ConvertTo(d, hn::And(hn::ShiftRightSame(p10, shift), byte));
            const VF t01 = hn::ConvertTo(d, hn::And(hn::ShiftRightSame(p01, shift), byte));
            const VF t11 = hn::ConvertTo(d, hn::And(hn::ShiftRightSame(p11, shift), byte));
            const VF top = hn::Add(t00, hn::Mul(fx, hn::Sub(t10, t00)));
            const VF bottom = hn::Add(t01, hn::Mul(fx, hn::Sub(t11, t01)));
            out.c[c] = hn::Add(top, hn::Mul(fy, hn::Sub(bottom, top)));
        }
    }
    return out;
}

template <int kComponents>
HWY_INLINE Texel filtered(DF d, const MipTexture& t, const TexturedQuad& q, VF u, VF v)
{
    if (!q.hasMipmaps || q.lod <= 0.0f)
        return bilinear<kComponents>(d, t, 0, u, v);
    const int last = t.nbrLevels - 1;
    if (q.lod >= static_cast<float>(last))
        return bilinear<kComponents>(d, t, last, u, v);
    const int level = static_cast<int>(q.lod);
    const float f = q.lod - static_cast<float>(level);
    const VF weight = hn::Set(d, std::floor(f * 256.0f) / 256.0f);
    const Texel a = bilinear<kComponents>(d, t, level, u, v);
    const Texel b = bilinear<kComponents>(d, t, level + 1, u, v);
    Texel out;
    const VF half = hn::Set(d, 0.5f);
    for (int c = kComponents == 1 ? 3 : 0; c < 4; ++c) {
        const VF near = hn::Floor(hn::Add(a.c[c], half)), far = hn::Floor(hn::Add(b.c[c], half));
        out.c[c] = hn::Add(near, hn::Mul(weight, hn::Sub(far, near)));
    }
    return out;
}

template <int kComponents>
HWY_INLINE void blendQuad(DF d, const TexturedQuad& q, const MipTexture& t, const Pixels& p, MF inside, Rgb& dst)
{
    DI di;
    if (!q.coversView) {
        const VF one = hn::Set(d, 1.0f);
        const VF u = evaluate(d, q.toQuad.xx, q.toQuad.xy, q.toQuad.x0, p);
        const VF v = evaluate(d, q.toQuad.yx, q.toQuad.yy, q.toQuad.y0, p);
        inside = hn::And(inside, hn::And(hn::Le(hn::Abs(u), one), hn::Le(hn::Abs(v), one)));
    }
    if (hn::AllFalse(d, inside))
        return;
    const VF u = evaluate(d, q.toTexel.xx, q.toTexel.xy, q.toTexel.x0, p);
    const VF v = evaluate(d, q.toTexel.yx, q.toTexel.yy, q.toTexel.y0, p);
    const Texel texel = filtered<kComponents>(d, t, q, u, v);
    VI rgb[3];
    for (int c = 0; c < 3; ++c) {
        const VF tc = kComponents == 1 ? hn::Set(d, 255.0f) : hn::ConvertTo(d, roundToByte(d, texel.c[c]));
        rgb[c] = roundToByte(d, hn::Mul(hn::Set(d, q.colour[c]), tc));
    }
    const VI alpha = roundToByte(d, hn::Mul(hn::Set(d, q.colour[3]), hn::ConvertTo(d, roundToByte(d, texel.c[3]))));
    const auto keep = hn::RebindMask(di, inside);
    dst.r = hn::IfThenElse(keep, blendByte(di, rgb[0], alpha, dst.r), dst.r);
    dst.g = hn::IfThenElse(keep, blendByte(di, rgb[1], alpha, dst.g), dst.g);
    dst.b = hn::IfThenElse(keep, blendByte(di, rgb[2], alpha, dst.b), dst.b);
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
    const TexturedQuad& logo = plan.logo;
    HWY_ALIGN std::uint32_t tail[HWY_MAX_BYTES / sizeof(std::uint32_t)];
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* out = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride;
        for (int column = left; column < right; column += lanes) {
            const Pixels p{hn::Add(hn::Set(d, static_cast<float>(column)), laneOffsets),
                           hn::Set(d, static_cast<float>(row))};
            const MF all = hn::FirstN(d, static_cast<size_t>(right - column));
            const VF w = hn::Min(hn::Max(evaluate(d, g.toParameter.xx, g.toParameter.xy, g.toParameter.x0, p),
                                         hn::Zero(d)), hn::Set(d, 1.0f));
            const VF byteScale = hn::Set(d, 255.0f);
            Rgb dst{roundToByte(d, hn::Mul(byteScale, hn::Add(dark[0], hn::Mul(w, range[0])))),
                    roundToByte(d, hn::Mul(byteScale, hn::Add(dark[1], hn::Mul(w, range[1])))),
                    roundToByte(d, hn::Mul(byteScale, hn::Add(dark[2], hn::Mul(w, range[2]))))};
            blendQuad<1>(d, plan.clouds[0], *textures.clouds, p, all, dst);
            blendQuad<1>(d, plan.clouds[1], *textures.clouds, p, all, dst);
            blendQuad<1>(d, logo, *textures.logo, p, all, dst);
            for (int i = 0; i < nbrPlacements; ++i) {
                const SpritePlacement& s = plan.placements[placements[i]];
                if (row < s.top || row >= s.bottom || column + lanes <= s.left || column >= s.right)
                    continue;
                MF inside = all;
                if (plan.isClipped) {
                    const CopyPlan& copy = plan.copies[s.copy];
                    inside = hn::And(inside, hn::And(passes(d, copy.planes[0], p), passes(d, copy.planes[1], p)));
                    if (hn::AllFalse(d, inside))
                        continue;
                }
                blendQuad<4>(d, s.quad, *textures.picture, p, inside, dst);
            }
            const VI packed = hn::Or(hn::Or(hn::Set(di, static_cast<std::int32_t>(0xFF000000u)),
                                            hn::ShiftLeft<16>(dst.r)),
                                     hn::Or(hn::ShiftLeft<8>(dst.g), dst.b));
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
