// The backdrop of a rectangle: gradient, both cloud layers and the logo.
// Compiled once for each SIMD target Highway knows; the widest the processor
// has is picked at run time. Texel coordinates step along a row in fixed
// point; colours are blended a channel at a time, one 16-bit field a pixel.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cpu/simd_backdrop.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "cpu/backdrop_layer.h"
#include "cpu/cpu_frame.h"
#include "cpu/frame_plan.h"
#include "cpu/scalar_kernel.h"
#include "cpu/simd_kernel.h"
#include "cpu/sprite_block.h"
#include "cpu/backdrop_texels-inl.h"
#include "cpu/simd_ops-inl.h"

#include <algorithm>

HWY_BEFORE_NAMESPACE();
namespace tamberlo {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR
// One lane has no 16-bit halves: the scalar kernel is this target's kernel.
void DrawBackdrop(const FramePlan& plan, const FrameTextures& textures, CpuFrame& frame, int left, int top, int right,
                  int bottom, const std::uint64_t*)
{
    drawBackdropScalar(plan, textures, frame, left, top, right, bottom);
}
#else
namespace {

struct VectorLayer {
    const TexturedQuad* quad;
    bool isDrawn;
    bool isWhite;  // and drawn
    VectorLevel near, far;
    int farWeight;
    std::uint16_t colour[3];  // red, green, blue
    std::uint16_t opacity;
    FixedMap map;                     // origins less the near level's half texel
};

VectorLayer vectorLayer(const TexturedQuad& q, const MipTexture& t)
{
    const BackdropLayer b = backdropLayer(q, t);
    VectorLayer l{};
    l.quad = &q;
    l.isDrawn = b.opacity > 0 && q.left < q.right && q.top < q.bottom;
    l.isWhite = l.isDrawn && b.rgb[0] == 255 && b.rgb[1] == 255 && b.rgb[2] == 255;
    l.map = b.map;
    l.map.u.origin -= fixedLevel(b.map.u.fractionBits, b.levels.near).halfTexel;
    l.map.v.origin -= fixedLevel(b.map.v.fractionBits, b.levels.near).halfTexel;
    l.near = vectorLevel(t, b.map, b.levels.near, b.levels.near);
    l.far = vectorLevel(t, b.map, b.levels.far, b.levels.near);
    l.farWeight = b.levels.weight;
    for (int c = 0; c < 3; ++c)
        l.colour[c] = static_cast<std::uint16_t>(b.rgb[c]);
    l.opacity = static_cast<std::uint16_t>(b.opacity);
    return l;
}

// A layer's alpha texture at a vector's pixels, plus 128 and in each
// lane's second byte.
template <bool kIsPlain>
HWY_INLINE VU textureAlpha(const VectorLayer& l, VU x, VU y)
{
    const DU du;
    VU texture = kIsPlain ? bilinearAlpha<false>(l.near, x, y) : levelAlpha(l.near, x, y);
    if (!kIsPlain && l.farWeight != 0) {
        const VU far = levelAlpha(l.far, hn::Add(x, hn::Set(du, l.far.fromNearU)),
                                  hn::Add(y, hn::Set(du, l.far.fromNearV)));
        texture = lerpHalvesUnshifted(hn::Or(hn::ShiftRight<8>(texture), hn::ShiftLeft<16>(hn::ShiftRight<8>(far))),
                                      lerpWeights(hn::Set(du, static_cast<std::uint32_t>(l.farWeight))));
    }
    return texture;
}

// Two vectors' worth of pixels, a group, one 16-bit field a pixel and
// channel: the first vector's pixels in the even fields, the second's in
// the odd ones, so that each blend carries twice the pixels.
struct Group {
    V16 r, g, b;
};

// The low 16-bit fields of two vectors' lanes as a group's.
HWY_INLINE V16 grouped(VU first, VU second)
{
    const D16 d16;
    return hn::OddEven(hn::BitCast(d16, hn::ShiftLeft<16>(second)), hn::BitCast(d16, first));
}

// The second bytes of two vectors' lanes as a group's.
HWY_INLINE V16 groupedSecondBytes(VU first, VU second)
{
    const D16 d16;
    return hn::OddEven(hn::BitCast(d16, hn::ShiftLeft<8>(second)), hn::BitCast(d16, hn::ShiftRight<8>(first)));
}

HWY_INLINE hn::Mask<D16> groupedMask(MF first, MF second)
{
    const DF d;
    const DU du;
    return hn::MaskFromVec(grouped(hn::BitCast(du, hn::VecFromMask(d, first)),
                                   hn::BitCast(du, hn::VecFromMask(d, second))));
}

// A layer's coordinates lane by lane, from a row's first column on, for a
// group's first vector; the second's are a vector's step on.
struct Stepper {
    VU u, v, stepU, stepV;
};

HWY_INLINE Stepper stepper(const FixedMap& m, int column, int row, VU iota)
{
    const DU du;
    const std::uint32_t lanes = static_cast<std::uint32_t>(hn::Lanes(du));
    return {hn::Add(hn::Set(du, fixedAt(m.u, column, row)), hn::Mul(iota, hn::Set(du, m.u.perColumn))),
            hn::Add(hn::Set(du, fixedAt(m.v, column, row)), hn::Mul(iota, hn::Set(du, m.v.perColumn))),
            hn::Set(du, m.u.perColumn * lanes), hn::Set(du, m.v.perColumn * lanes)};
}

HWY_INLINE void step(Stepper& s)
{
    s.u = hn::Add(s.u, hn::Add(s.stepU, s.stepU));
    s.v = hn::Add(s.v, hn::Add(s.stepV, s.stepV));
}

// A quad of an alpha texture blended over a group at pixels p (the first
// vector's) in the columns all says. A white quad adds its alpha
// (mulByte(255, a) is a) and cannot pass 255. A plain one covers the view
// and reads one level, whose sides wrap by shifting.
template <bool kIsWhite, bool kIsPlain>
HWY_INLINE void blendLayer(const VectorLayer& l, const Stepper& s, const Pixels& p, MF allFirst, MF allSecond,
                           Group& c)
{
    const DF d;
    const D16 d16;
    MF inFirst = allFirst, inSecond = allSecond;
    if (!kIsPlain && !l.quad->coversView) {
        const Pixels second{hn::Add(p.x, hn::Set(d, static_cast<float>(hn::Lanes(d)))), p.y};
        inFirst = insideQuad(d, *l.quad, p, allFirst);
        inSecond = insideQuad(d, *l.quad, second, allSecond);
        if (hn::AllFalse(d, hn::Or(inFirst, inSecond)))
            return;
    }
    const V16 texture = groupedSecondBytes(textureAlpha<kIsPlain>(l, s.u, s.v),
                                           textureAlpha<kIsPlain>(l, hn::Add(s.u, s.stepU), hn::Add(s.v, s.stepV)));
    const V16 alpha = mulFields16(d16, texture, hn::Set(d16, l.opacity));
    const V16 inverse = hn::Sub(hn::Set(d16, 255), alpha);
    Group n{mulFields16(d16, c.r, inverse), mulFields16(d16, c.g, inverse), mulFields16(d16, c.b, inverse)};
    if constexpr (kIsWhite) {
        n = {hn::Add(n.r, alpha), hn::Add(n.g, alpha), hn::Add(n.b, alpha)};
    } else {
        const V16 top = hn::Set(d16, 255);
        n = {hn::Min(hn::Add(mulFields16(d16, hn::Set(d16, l.colour[0]), alpha), n.r), top),
             hn::Min(hn::Add(mulFields16(d16, hn::Set(d16, l.colour[1]), alpha), n.g), top),
             hn::Min(hn::Add(mulFields16(d16, hn::Set(d16, l.colour[2]), alpha), n.b), top)};
    }
    if (kIsPlain || l.quad->coversView) {
        c = n;
    } else {
        const auto m = groupedMask(inFirst, inSecond);
        c = {hn::IfThenElse(m, n.r, c.r), hn::IfThenElse(m, n.g, c.g), hn::IfThenElse(m, n.b, c.b)};
    }
}

// The backdrop goes over a row a span at a time and a layer at a time, the
// span's channels kept in between: each pass holds only its own layer's
// constants in registers.
constexpr int kSpan = 64;

struct Span {
    int left, right, row;
    std::uint64_t hidden;  // bit c: column left + c is covered by sprites, and its group is skipped
    VF laneOffsets;  // 0, 1, 2, ...
    VU laneNumbers;
    // A group's channels from the offset of its first pixel on.
    HWY_ALIGN std::uint16_t r[kSpan];
    HWY_ALIGN std::uint16_t g[kSpan];
    HWY_ALIGN std::uint16_t b[kSpan];
};

HWY_INLINE Group loadGroup(const Span& span, int i)
{
    const D16 d16;
    return {hn::Load(d16, span.r + i), hn::Load(d16, span.g + i), hn::Load(d16, span.b + i)};
}

HWY_INLINE void storeGroup(const Group& c, Span& span, int i)
{
    const D16 d16;
    hn::Store(c.r, d16, span.r + i);
    hn::Store(c.g, d16, span.g + i);
    hn::Store(c.b, d16, span.b + i);
}

// A group's pixels into the frame from column on, none at or past right.
HWY_INLINE void groupToFrame(const Group& c, std::uint32_t* out, int column, int right, std::uint32_t* tail)
{
    const DF d;
    const DI di;
    const DU du;
    const D16 d16;
    const int lanes = static_cast<int>(hn::Lanes(d));
    const V16 bg = hn::Or(c.b, hn::ShiftLeft<8>(c.g));
    const V16 ra = hn::Or(c.r, hn::Set(d16, 0xFF00));
    const V16 first = hn::OddEven(hn::BitCast(d16, hn::ShiftLeft<16>(hn::BitCast(du, ra))), bg);
    const V16 second = hn::OddEven(ra, hn::BitCast(d16, hn::ShiftRight<16>(hn::BitCast(du, bg))));
    storeRow(d, hn::BitCast(di, first), out, column, right, tail);
    if (column + lanes < right)
        storeRow(d, hn::BitCast(di, second), out, column + lanes, right, tail);
}

// Whether the group from column on is hidden, all of its pixels within
// the span. hidden is the span's, read once by the caller: the stores into
// the span might otherwise have it read again for every group. Where
// nothing may hide, no test is made: the loops stay as tight as without.
template <bool kMayHide>
HWY_INLINE bool isHidden(std::uint64_t hidden, const Span& span, int column)
{
    if (!kMayHide)
        return false;
    const int count = std::min(2 * static_cast<int>(hn::Lanes(DF())), span.right - column);
    const std::uint64_t mine = blockColumns(column - span.left, count);
    return (hidden & mine) == mine;
}

// The gradient's constants in vectors, for a row.
struct GradientRow {
    VF base[3], slope[3];
    VF perColumn, rowParameter;
    bool isGreyish;  // green as red
};

HWY_INLINE GradientRow gradientRow(const PixelMap& toParameter, const GradientBytes& g, int row)
{
    const DF d;
    GradientRow r;
    for (int c = 0; c < 3; ++c) {
        r.base[c] = hn::Set(d, g.base[c]);
        r.slope[c] = hn::Set(d, g.slope[c]);
    }
    r.perColumn = hn::Set(d, toParameter.xx);
    r.rowParameter = hn::Set(d, toParameter.xy * static_cast<float>(row) + toParameter.x0);
    r.isGreyish = g.base[1] == g.base[0] && g.slope[1] == g.slope[0];
    return r;
}

// The gradient of a group whose first pixels are at columns x.
HWY_INLINE Group gradientAt(const GradientRow& r, VF x)
{
    const DF d;
    const DU du;
    const VF toInteger = hn::Set(d, 8388608.0f);
    auto parameter = [&](VF at) {
        return hn::Min(hn::Max(hn::Add(hn::Mul(r.perColumn, at), r.rowParameter), hn::Zero(d)), hn::Set(d, 1.0f));
    };
    const VF w0 = parameter(x), w1 = parameter(hn::Add(x, hn::Set(d, static_cast<float>(hn::Lanes(d)))));
    // Adding 2^23 rounds to an integer, which the low bits then hold.
    auto channel = [&](int c) {
        return grouped(hn::BitCast(du, hn::Add(hn::Add(r.base[c], hn::Mul(w0, r.slope[c])), toInteger)),
                       hn::BitCast(du, hn::Add(hn::Add(r.base[c], hn::Mul(w1, r.slope[c])), toInteger)));
    };
    const V16 red = channel(0);
    return {red, r.isGreyish ? red : channel(1), channel(2)};
}

template <bool kMayHide>
void gradientPass(const GradientRow& gradient, Span& span)
{
    const DF d;
    const int group = 2 * static_cast<int>(hn::Lanes(d));
    const GradientRow r = gradient;
    VF x = hn::Add(hn::Set(d, static_cast<float>(span.left)), span.laneOffsets);
    const std::uint64_t hidden = span.hidden;
    for (int i = 0; i < span.right - span.left; i += group, x = hn::Add(x, hn::Set(d, static_cast<float>(group)))) {
        if (!isHidden<kMayHide>(hidden, span, span.left + i))
            storeGroup(gradientAt(r, x), span, i);
    }
}

// A plain white layer over the whole span, which starts from the gradient
// instead of the span's channels or ends in the frame instead of them: a
// pass over the span's memory less.
template <bool kMayHide, bool kFromGradient, bool kToFrame>
void plainPass(const VectorLayer& layer, const GradientRow& gradient, Span& span, std::uint32_t* out)
{
    const DF d;
    const int group = 2 * static_cast<int>(hn::Lanes(d));
    const VectorLayer l = layer;
    Stepper s = stepper(l.map, span.left, span.row, span.laneNumbers);
    Pixels p{hn::Add(hn::Set(d, static_cast<float>(span.left)), span.laneOffsets), hn::Set(d, static_cast<float>(span.row))};
    const MF all = hn::FirstN(d, hn::Lanes(d));
    HWY_ALIGN std::uint32_t tail[HWY_MAX_BYTES / sizeof(std::uint32_t)];
    const std::uint64_t hidden = span.hidden;
    for (int column = span.left; column < span.right; column += group) {
        if (!isHidden<kMayHide>(hidden, span, column)) {
            const int i = column - span.left;
            Group c = kFromGradient ? gradientAt(gradient, p.x) : loadGroup(span, i);
            blendLayer<true, true>(l, s, p, all, all, c);
            if constexpr (kToFrame)
                groupToFrame(c, out, column, span.right, tail);
            else
                storeGroup(c, span, i);
        }
        step(s);
        if constexpr (kFromGradient)
            p.x = hn::Add(p.x, hn::Set(d, static_cast<float>(group)));
    }
}

// A layer over the span's columns from left to right (right exclusive),
// which lie on its grid of groups.
template <bool kIsWhite, bool kIsPlain, bool kMayHide>
void layerPass(const VectorLayer& layer, int left, int right, Span& span)
{
    // A copy of our own, which the stores into the span cannot touch, so
    // its fields need not be read again after each.
    const VectorLayer l = layer;
    const DF d;
    const int lanes = static_cast<int>(hn::Lanes(d));
    Stepper s = stepper(l.map, left, span.row, span.laneNumbers);
    Pixels p{hn::Add(hn::Set(d, static_cast<float>(left)), span.laneOffsets), hn::Set(d, static_cast<float>(span.row))};
    const std::uint64_t hidden = span.hidden;
    for (int column = left; column < right; column += 2 * lanes) {
        if (!isHidden<kMayHide>(hidden, span, column)) {
            const int i = column - span.left;
            const int inSpan = span.right - column;
            Group c = loadGroup(span, i);
            blendLayer<kIsWhite, kIsPlain>(l, s, p, hn::FirstN(d, static_cast<size_t>(inSpan)),
                                           hn::FirstN(d, static_cast<size_t>(std::max(0, inSpan - lanes))), c);
            storeGroup(c, span, i);
        }
        step(s);
        p.x = hn::Add(p.x, hn::Set(d, static_cast<float>(2 * lanes)));
    }
}

bool isPlainWhite(const VectorLayer& l)
{
    return l.isWhite && l.quad->coversView && l.farWeight == 0 && !l.near.isMasked;
}

template <bool kMayHide>
void layerPass(const VectorLayer& l, int left, int right, Span& span)
{
    const bool isPlain = l.quad->coversView && l.farWeight == 0 && !l.near.isMasked;
    if (l.isWhite && isPlain)
        layerPass<true, true, kMayHide>(l, left, right, span);
    else if (l.isWhite)
        layerPass<true, false, kMayHide>(l, left, right, span);
    else if (l.isDrawn)
        layerPass<false, false, kMayHide>(l, left, right, span);
}

template <bool kMayHide>
void storePass(const Span& span, std::uint32_t* out)
{
    const int group = 2 * static_cast<int>(hn::Lanes(DF()));
    HWY_ALIGN std::uint32_t tail[HWY_MAX_BYTES / sizeof(std::uint32_t)];
    const std::uint64_t hidden = span.hidden;
    for (int column = span.left; column < span.right; column += group) {
        if (!isHidden<kMayHide>(hidden, span, column))
            groupToFrame(loadGroup(span, column - span.left), out, column, span.right, tail);
    }
}

template <bool kMayHide>
void drawSpan(const VectorLayer (&clouds)[2], const VectorLayer& logo, bool meetsLogo, int logoFrom, int logoTo,
              const GradientRow& gradient, Span& span, std::uint32_t* out)
{
    if (isPlainWhite(clouds[0])) {
        plainPass<kMayHide, true, false>(clouds[0], gradient, span, out);
    } else {
        gradientPass<kMayHide>(gradient, span);
        layerPass<kMayHide>(clouds[0], span.left, span.right, span);
    }
    if (!meetsLogo && isPlainWhite(clouds[1])) {
        plainPass<kMayHide, false, true>(clouds[1], gradient, span, out);
        return;
    }
    layerPass<kMayHide>(clouds[1], span.left, span.right, span);
    if (meetsLogo)
        layerPass<kMayHide>(logo, logoFrom, logoTo, span);
    storePass<kMayHide>(span, out);
}

}  // namespace

void DrawBackdrop(const FramePlan& plan, const FrameTextures& textures, CpuFrame& frame, int left, int top, int right,
                  int bottom, const std::uint64_t* hidden)
{
    const int group = 2 * static_cast<int>(hn::Lanes(DF()));
    const VectorLayer clouds[2] = {vectorLayer(plan.clouds[0], *textures.clouds),
                                   vectorLayer(plan.clouds[1], *textures.clouds)};
    const VectorLayer logo = vectorLayer(plan.logo, *textures.logo);
    const GradientBytes gradient = gradientBytes(plan.gradient);
    Span span;
    span.laneOffsets = hn::Iota(DF(), 0.0f);
    span.laneNumbers = hn::Iota(DU(), 0);
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* out = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride;
        const GradientRow gradientHere = gradientRow(plan.gradient.toParameter, gradient, row);
        const bool rowMeetsLogo = logo.isDrawn && row >= plan.logo.top && row < plan.logo.bottom;
        for (int spanLeft = left; spanLeft < right; spanLeft += kSpan) {
            span.left = spanLeft;
            span.right = std::min(spanLeft + kSpan, right);
            span.row = row;
            span.hidden = hidden != nullptr && spanLeft == left ? hidden[row - top] : 0;
            const std::uint64_t all = blockColumns(0, span.right - span.left);
            if ((span.hidden & all) == all)
                continue;
            const bool meetsLogo = rowMeetsLogo && plan.logo.left < span.right && plan.logo.right > span.left;
            const int logoFrom = span.left + std::max(0, (plan.logo.left - span.left) / group * group);
            const int logoTo = std::min(span.right, plan.logo.right);
            if (span.hidden == 0)
                drawSpan<false>(clouds, logo, meetsLogo, logoFrom, logoTo, gradientHere, span, out);
            else
                drawSpan<true>(clouds, logo, meetsLogo, logoFrom, logoTo, gradientHere, span, out);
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
                      int right, int bottom, const std::uint64_t* hidden)
{
    HWY_DYNAMIC_DISPATCH(tamberlo::DrawBackdrop)(plan, textures, frame, left, top, right, bottom, hidden);
}
#endif
