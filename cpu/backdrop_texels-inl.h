// The backdrop kernel's reads of an alpha texture: a mip level's bilinear
// alpha at fixed-point coordinates, lerped in 16-bit fields, for each SIMD
// target the including file is compiled for (all but the scalar one).
#if defined(TAMBERLO_CPU_BACKDROP_TEXELS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef TAMBERLO_CPU_BACKDROP_TEXELS_INL_H_
#undef TAMBERLO_CPU_BACKDROP_TEXELS_INL_H_
#else
#define TAMBERLO_CPU_BACKDROP_TEXELS_INL_H_
#endif

#include <hwy/highway.h>

#include "cpu/mip_chain.h"
#include "cpu/simd_ops-inl.h"
#include "cpu/texel_filter.h"

#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace tamberlo {
namespace HWY_NAMESPACE {

#if HWY_TARGET != HWY_SCALAR

using DU = hn::RebindToUnsigned<DF>;
using VU = hn::Vec<DU>;
using D16 = hn::Repartition<std::uint16_t, DU>;
using V16 = hn::Vec<D16>;
using DS16 = hn::Repartition<std::int16_t, DU>;

// One mip level of a layer, as the loop reads it. The layer's coordinates
// come with the near level's half texel taken off already.
struct VectorLevel {
    const std::int32_t* quads;
    std::uint32_t fromNearU, fromNearV;  // added to reach this level's texels
    std::uint32_t maskU, maskV;
    int shiftU, weightShiftU, shiftV, weightShiftV, widthShift;
    bool isMasked;  // a side of one texel: the shift alone does not wrap
};

inline VectorLevel vectorLevel(const MipTexture& t, const FixedMap& m, int level, int nearLevel)
{
    const MipLevel& l = t.levels[level];
    const FixedLevel u = fixedLevel(m.u.fractionBits, level), v = fixedLevel(m.v.fractionBits, level);
    const FixedLevel nu = fixedLevel(m.u.fractionBits, nearLevel), nv = fixedLevel(m.v.fractionBits, nearLevel);
    VectorLevel r{};
    r.quads = reinterpret_cast<const std::int32_t*>(l.quads);
    r.fromNearU = nu.halfTexel - u.halfTexel;
    r.fromNearV = nv.halfTexel - v.halfTexel;
    r.maskU = static_cast<std::uint32_t>(l.width - 1);
    r.maskV = static_cast<std::uint32_t>(l.height - 1);
    r.shiftU = u.texelShift;
    r.weightShiftU = u.weightShift;
    r.shiftV = v.texelShift;
    r.weightShiftV = v.weightShift;
    r.widthShift = l.widthShift;
    r.isMasked = (std::uint64_t{r.maskU} + 1) << u.texelShift != std::uint64_t{1} << 32 ||
                 (std::uint64_t{r.maskV} + 1) << v.texelShift != std::uint64_t{1} << 32;
    return r;
}

// mulByte on every 16-bit field: (t + (t >> 8)) >> 8 is t 257 / 65536,
// floored, for every t a product of two bytes and 128 can be.
HWY_INLINE V16 mulFields16(D16 d16, V16 a, V16 b)
{
    return hn::MulHigh(hn::Add(hn::Mul(a, b), hn::Set(d16, 128)), hn::Set(d16, 257));
}

// The lowest byte of each lane in both of its 16-bit fields.
HWY_INLINE VU lowByteInBothHalves(VU v)
{
    const DU du;
    const hn::Repartition<std::uint8_t, DU> d8;
    HWY_ALIGN static constexpr std::uint8_t kPick[16] = {0,  0x80, 0,  0x80, 4,  0x80, 4,  0x80,
                                                        8,  0x80, 8,  0x80, 12, 0x80, 12, 0x80};
    return hn::BitCast(du, hn::TableLookupBytesOr0(hn::BitCast(d8, v), hn::LoadDup128(d8, kPick)));
}

// The low 16-bit field of each lane weighted 256 - w, the high one w.
HWY_INLINE VU lerpWeights(VU weight)
{
    const DU du;
    return hn::Or(hn::ShiftLeft<16>(weight), hn::Sub(hn::Set(du, 256), weight));
}

// The same from w in both fields: 256 - w is (w ^ 255) + 1.
HWY_INLINE VU lerpWeightsFromBoth(VU both)
{
    const DU du;
    return hn::Add(hn::Xor(both, hn::Set(du, 255)), hn::Set(du, 1));
}

// The two 16-bit fields of each lane lerped by weights (lerpWeights), 128
// added: lerpByte's result is the second byte.
HWY_INLINE VU lerpHalvesUnshifted(VU pairs, VU weights)
{
    const DU du;
    const DI di;
    const DS16 ds16;
    VI odd = hn::Zero(di);
    const VI even = hn::ReorderWidenMulAccumulate(di, hn::BitCast(ds16, pairs), hn::BitCast(ds16, weights),
                                                  hn::Set(di, 128), odd);
    return hn::BitCast(du, hn::RearrangeToOddPlusEven(even, odd));
}

// A level's bilinear alpha at fixed-point coordinates, from the words that
// hold each read's four texels, plus 128 and in the second byte.
template <bool kIsMasked>
HWY_INLINE VU bilinearAlpha(const VectorLevel& l, VU x, VU y)
{
    const DU du;
    const DI di;
    const D16 d16;
    VU column = hn::ShiftRightSame(x, l.shiftU), row = hn::ShiftRightSame(y, l.shiftV);
    if constexpr (kIsMasked) {
        column = hn::And(column, hn::Set(du, l.maskU));
        row = hn::And(row, hn::Set(du, l.maskV));
    }
    // Each weight is the lowest byte once shifted down.
    const V16 w = hn::BitCast(d16, lowByteInBothHalves(hn::ShiftRightSame(x, l.weightShiftU)));
    const VU wy = lerpWeightsFromBoth(lowByteInBothHalves(hn::ShiftRightSame(y, l.weightShiftV)));
    const VU index = hn::Add(hn::ShiftLeftSame(row, l.widthShift), column);
    const VU q = hn::BitCast(du, hn::GatherIndex(di, l.quads, hn::BitCast(di, index)));
    // Upper and lower texel pairs, left texels in one vector, right in the other.
    const VU fields = hn::Set(du, 0x00FF00FF);
    const V16 left = hn::BitCast(d16, hn::And(q, fields));
    const V16 right = hn::BitCast(d16, hn::And(hn::ShiftRight<8>(q), fields));
    const V16 across = hn::ShiftRight<8>(hn::Add(
        hn::Add(hn::Mul(left, hn::Sub(hn::Set(d16, 256), w)), hn::Mul(right, w)), hn::Set(d16, 128)));
    return lerpHalvesUnshifted(hn::BitCast(du, across), wy);
}

HWY_INLINE VU levelAlpha(const VectorLevel& l, VU x, VU y)
{
    return l.isMasked ? bilinearAlpha<true>(l, x, y) : bilinearAlpha<false>(l, x, y);
}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace tamberlo
HWY_AFTER_NAMESPACE();

#endif
