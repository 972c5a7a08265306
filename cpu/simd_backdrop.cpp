// The backdrop of a rectangle: gradient, both cloud layers and the logo.
// Compiled once for each SIMD target Highway knows; the widest the processor
// has is picked at run time. Texel coordinates step along a row in fixed
// point; colours are blended two channels a 32-bit lane, in 16-bit halves.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cpu/simd_backdrop.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "cpu/backdrop_layer.h"
#include "cpu/cpu_frame.h"
#include "cpu/frame_plan.h"
#include "cpu/scalar_kernel.h"
#include "cpu/simd_kernel.h"
#include "cpu/simd_ops-inl.h"

#include <algorithm>

HWY_BEFORE_NAMESPACE();
namespace tamberlo {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR
// One lane has no 16-bit halves: the scalar kernel is this target's kernel.
void DrawBackdrop(const FramePlan& plan, const FrameTextures& textures, CpuFrame& frame, int left, int top, int right,
                  int bottom)
{
    drawBackdropScalar(plan, textures, frame, left, top, right, bottom);
}
#else
namespace {

using DU = hn::RebindToUnsigned<DF>;
using VU = hn::Vec<DU>;
using D16 = hn::Repartition<std::uint16_t, DU>;
using V16 = hn::Vec<D16>;
using DS16 = hn::Repartition<std::int16_t, DU>;

// One mip level of a layer, as the loop reads it.
struct VectorLevel {
    const std::int32_t* quads;
    std::uint32_t halfU, halfV, maskU, maskV;
    int shiftU, weightShiftU, shiftV, weightShiftV, widthShift;
};

struct VectorLayer {
    const TexturedQuad* quad;
    bool isDrawn;
    bool isWhite;  // and drawn
    VectorLevel near, far;
    int farWeight;
    std::uint32_t colourRB, colourG;  // the colour's bytes in 16-bit fields
    std::uint32_t opacity;            // in both 16-bit fields
    FixedMap map;
};

VectorLevel vectorLevel(const MipTexture& t, const FixedMap& m, int level)
{
    const MipLevel& l = t.levels[level];
    const FixedLevel u = fixedLevel(m.u.fractionBits, level), v = fixedLevel(m.v.fractionBits, level);
    return {reinterpret_cast<const std::int32_t*>(l.quads),
            u.halfTexel, v.halfTexel, static_cast<std::uint32_t>(l.width - 1), static_cast<std::uint32_t>(l.height - 1),
            u.texelShift, u.weightShift, v.texelShift, v.weightShift, l.widthShift};
}

VectorLayer vectorLayer(const TexturedQuad& q, const MipTexture& t)
{
    const BackdropLayer b = backdropLayer(q, t);
    VectorLayer l{};
    l.quad = &q;
    l.isDrawn = b.opacity > 0 && q.left < q.right && q.top < q.bottom;
    l.isWhite = l.isDrawn && b.rgb[0] == 255 && b.rgb[1] == 255 && b.rgb[2] == 255;
    l.map = b.map;
    l.near = vectorLevel(t, b.map, b.levels.near);
    l.far = vectorLevel(t, b.map, b.levels.far);
    l.farWeight = b.levels.weight;
    l.colourRB = static_cast<std::uint32_t>(b.rgb[0]) << 16 | static_cast<std::uint32_t>(b.rgb[2]);
    l.colourG = static_cast<std::uint32_t>(b.rgb[1]);
    l.opacity = static_cast<std::uint32_t>(b.opacity) * 0x10001u;
    return l;
}

// mulByte on every 16-bit field: (t + (t >> 8)) >> 8 is t 257 / 65536,
// floored, for every t a product of two bytes and 128 can be.
HWY_INLINE V16 mulFields16(D16 d16, V16 a, V16 b)
{
    return hn::MulHigh(hn::Add(hn::Mul(a, b), hn::Set(d16, 128)), hn::Set(d16, 257));
}

// lerpByte of the two 16-bit fields of each lane, the high one weighted by
// weight in 256ths.
HWY_INLINE VU lerpHalves(VU pairs, VU weight)
{
    const DU du;
    const DI di;
    const DS16 ds16;
    const VU weights = hn::Or(hn::ShiftLeft<16>(weight), hn::Sub(hn::Set(du, 256), weight));
    VI odd = hn::Zero(di);
    const VI even = hn::ReorderWidenMulAccumulate(di, hn::BitCast(ds16, pairs), hn::BitCast(ds16, weights),
                                                  hn::Zero(di), odd);
    const VI sum = hn::RearrangeToOddPlusEven(even, odd);
    return hn::ShiftRight<8>(hn::BitCast(du, hn::Add(sum, hn::Set(di, 128))));
}

// A level's bilinear alpha at fixed-point coordinates, from the words that
// hold each read's four texels.
HWY_INLINE VU bilinearAlpha(const VectorLevel& l, VU u, VU v)
{
    const DU du;
    const DI di;
    const D16 d16;
    const VU x = hn::Sub(u, hn::Set(du, l.halfU)), y = hn::Sub(v, hn::Set(du, l.halfV));
    const VU byte = hn::Set(du, 255);
    const VU column = hn::And(hn::ShiftRightSame(x, l.shiftU), hn::Set(du, l.maskU));
    const VU row = hn::And(hn::ShiftRightSame(y, l.shiftV), hn::Set(du, l.maskV));
    const VU wx = hn::And(hn::ShiftRightSame(x, l.weightShiftU), byte);
    const VU wy = hn::And(hn::ShiftRightSame(y, l.weightShiftV), byte);
    const VU index = hn::Add(hn::ShiftLeftSame(row, l.widthShift), column);
    const VU q = hn::BitCast(du, hn::GatherIndex(di, l.quads, hn::BitCast(di, index)));
    // Upper and lower texel pairs, left texels in one vector, right in the other.
    const VU fields = hn::Set(du, 0x00FF00FF);
    const V16 left = hn::BitCast(d16, hn::And(q, fields));
    const V16 right = hn::BitCast(d16, hn::And(hn::ShiftRight<8>(q), fields));
    const V16 w = hn::BitCast(d16, hn::Or(wx, hn::ShiftLeft<16>(wx)));
    const V16 across = hn::ShiftRight<8>(hn::Add(
        hn::Add(hn::Mul(left, hn::Sub(hn::Set(d16, 256), w)), hn::Mul(right, w)), hn::Set(d16, 128)));
    return lerpHalves(hn::BitCast(du, across), wy);
}

// A quad of an alpha texture blended over the pixels' red and blue (rb) and
// green (g) fields. A white one adds its alpha (mulByte(255, a) is a) and
// cannot pass 255.
template <bool kIsWhite>
HWY_INLINE void blendLayer(const VectorLayer& l, VU u, VU v, const Pixels& p, MF all, VU& rb, VU& g)
{
    const DF d;
    const DU du;
    const D16 d16;
    MF inside = all;
    if (!l.quad->coversView) {
        inside = insideQuad(d, *l.quad, p, all);
        if (hn::AllFalse(d, inside))
            return;
    }
    VU texture = bilinearAlpha(l.near, u, v);
    if (l.farWeight != 0)
        texture = lerpHalves(hn::Or(texture, hn::ShiftLeft<16>(bilinearAlpha(l.far, u, v))),
                             hn::Set(du, static_cast<std::uint32_t>(l.farWeight)));
    const V16 alpha = mulFields16(d16, hn::BitCast(d16, hn::Or(texture, hn::ShiftLeft<16>(texture))),
                                  hn::BitCast(d16, hn::Set(du, l.opacity)));
    const V16 inverse = hn::Sub(hn::Set(d16, 255), alpha);
    V16 newRB = mulFields16(d16, hn::BitCast(d16, rb), inverse);
    V16 newG = mulFields16(d16, hn::BitCast(d16, g), inverse);
    if constexpr (kIsWhite) {
        newRB = hn::Add(newRB, alpha);
        newG = hn::Add(newG, hn::BitCast(d16, hn::And(hn::BitCast(du, alpha), hn::Set(du, 0xFFFF))));
    } else {
        const V16 top = hn::Set(d16, 255);
        newRB = hn::Min(hn::Add(mulFields16(d16, hn::BitCast(d16, hn::Set(du, l.colourRB)), alpha), newRB), top);
        newG = hn::Min(hn::Add(mulFields16(d16, hn::BitCast(d16, hn::Set(du, l.colourG)), alpha), newG), top);
    }
    if (l.quad->coversView) {
        rb = hn::BitCast(du, newRB);
        g = hn::BitCast(du, newG);
    } else {
        const auto m = hn::RebindMask(du, inside);
        rb = hn::IfThenElse(m, hn::BitCast(du, newRB), rb);
        g = hn::IfThenElse(m, hn::BitCast(du, newG), g);
    }
}

// A layer's coordinates at the row's first column, lane by lane.
struct Stepper {
    VU u, v, stepU, stepV;
};

HWY_INLINE Stepper stepper(const FixedMap& m, int column, int row)
{
    const DU du;
    const std::uint32_t lanes = static_cast<std::uint32_t>(hn::Lanes(du));
    const VU iota = hn::Iota(du, 0);
    return {hn::Add(hn::Set(du, fixedAt(m.u, column, row)), hn::Mul(iota, hn::Set(du, m.u.perColumn))),
            hn::Add(hn::Set(du, fixedAt(m.v, column, row)), hn::Mul(iota, hn::Set(du, m.v.perColumn))),
            hn::Set(du, m.u.perColumn * lanes), hn::Set(du, m.v.perColumn * lanes)};
}

HWY_INLINE void step(Stepper& s)
{
    s.u = hn::Add(s.u, s.stepU);
    s.v = hn::Add(s.v, s.stepV);
}

}  // namespace

void DrawBackdrop(const FramePlan& plan, const FrameTextures& textures, CpuFrame& frame, int left, int top, int right,
                  int bottom)
{
    const DF d;
    const DI di;
    const DU du;
    const int lanes = static_cast<int>(hn::Lanes(d));
    const PixelMap& toParameter = plan.gradient.toParameter;
    const GradientBytes g = gradientBytes(plan.gradient);
    const VF base[3] = {hn::Set(d, g.base[0]), hn::Set(d, g.base[1]), hn::Set(d, g.base[2])};
    const VF slope[3] = {hn::Set(d, g.slope[0]), hn::Set(d, g.slope[1]), hn::Set(d, g.slope[2])};
    const VectorLayer clouds[2] = {vectorLayer(plan.clouds[0], *textures.clouds),
                                   vectorLayer(plan.clouds[1], *textures.clouds)};
    const VectorLayer logo = vectorLayer(plan.logo, *textures.logo);
    const bool isGreyish = g.base[1] == g.base[0] && g.slope[1] == g.slope[0];  // green as red
    const VF laneOffsets = hn::Iota(d, 0.0f);
    const VF perColumn = hn::Set(d, toParameter.xx);
    const VF columnStep = hn::Set(d, static_cast<float>(lanes));
    const VU opaque = hn::Set(du, 0xFF000000u);
    HWY_ALIGN std::uint32_t tail[HWY_MAX_BYTES / sizeof(std::uint32_t)];
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* out = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride;
        const float y = static_cast<float>(row);
        const VF rowParameter = hn::Set(d, toParameter.xy * y + toParameter.x0);
        const bool rowMeetsLogo = logo.isDrawn && row >= plan.logo.top && row < plan.logo.bottom;
        Stepper s[3] = {stepper(clouds[0].map, left, row), stepper(clouds[1].map, left, row),
                        stepper(logo.map, left, row)};
        Pixels p{hn::Add(hn::Set(d, static_cast<float>(left)), laneOffsets), hn::Set(d, y)};
        for (int column = left; column < right; column += lanes) {
            const MF all = hn::FirstN(d, static_cast<size_t>(right - column));
            const VF w = hn::Min(hn::Max(hn::Add(hn::Mul(perColumn, p.x), rowParameter), hn::Zero(d)),
                                 hn::Set(d, 1.0f));
            const VU r = hn::BitCast(du, hn::ConvertTo(di, hn::Add(base[0], hn::Mul(w, slope[0]))));
            const VU b = hn::BitCast(du, hn::ConvertTo(di, hn::Add(base[2], hn::Mul(w, slope[2]))));
            VU rb = hn::Or(hn::ShiftLeft<16>(r), b);
            const VU green0 = isGreyish ? r : hn::BitCast(du, hn::ConvertTo(di, hn::Add(base[1], hn::Mul(w, slope[1]))));
            VU green = green0;
            for (int i = 0; i < 2; ++i) {
                if (clouds[i].isWhite)
                    blendLayer<true>(clouds[i], s[i].u, s[i].v, p, all, rb, green);
                else if (clouds[i].isDrawn)
                    blendLayer<false>(clouds[i], s[i].u, s[i].v, p, all, rb, green);
            }
            if (rowMeetsLogo && column + lanes > plan.logo.left && column < plan.logo.right)
                blendLayer<false>(logo, s[2].u, s[2].v, p, all, rb, green);
            const VU word = hn::Or(hn::Or(rb, hn::ShiftLeft<8>(green)), opaque);
            storeRow(d, hn::BitCast(di, word), out, column, right, tail);
            for (Stepper& each : s)
                step(each);
            p.x = hn::Add(p.x, columnStep);
        }
    }
}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace tamberlo
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tamberlo {
HWY_EXPORT(DrawBackdrop);
}  // namespace tamberlo

void drawBackdropSimd(const FramePlan& plan, const FrameTextures& textures, CpuFrame& frame, int left, int top,
                      int right, int bottom)
{
    HWY_DYNAMIC_DISPATCH(tamberlo::DrawBackdrop)(plan, textures, frame, left, top, right, bottom);
}
#endif
