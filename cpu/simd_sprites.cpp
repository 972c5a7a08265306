// The sprite placements of a rectangle, over the backdrop already there.
// Compiled once for each SIMD target Highway knows; the widest the processor
// has is picked at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cpu/simd_sprites.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include "cpu/cpu_frame.h"
#include "cpu/frame_plan.h"
#include "cpu/scalar_kernel.h"
#include "cpu/simd_kernel.h"
#include "cpu/simd_ops-inl.h"
#include "cpu/sprite_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace tamberlo {
namespace HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR

// One lane a vector gains nothing over the plain kernel.
void DrawSprites(const FramePlan& plan, const FrameTextures& textures, const SpriteBlock& block, CpuFrame& frame)
{
    drawSpritesScalar(plan, textures, block.placements, block.nbrPlacements, frame, block.left, block.top, block.right,
                      block.bottom);
}

#else

// Half a vector's pixels, each channel in a 16-bit lane (blue, green, red,
// alpha), so that a lerp or a product is one instruction for all channels.
using D16 = hn::Repartition<std::int16_t, DF>;
using DU16 = hn::RebindToUnsigned<D16>;
using DU8 = hn::Repartition<std::uint8_t, DF>;
using D64 = hn::Repartition<std::int64_t, DF>;
using V16 = hn::Vec<D16>;
using V64 = hn::Vec<D64>;
using VU8 = hn::Vec<DU8>;

constexpr std::uint8_t kZ = 0x80;  // a table index that reads zero
// Of each 128-bit block: its low 64 bits' bytes widened, its high ones';
// the low 16 bits of its low 64-bit lane in all eight 16-bit lanes, of its
// high one. Of each 64-bit lane: its low 16 bits in all four 16-bit lanes,
// its last 16-bit lane in all four.
alignas(16) constexpr std::uint8_t kLeftPair[16] = {0, kZ, 1, kZ, 2, kZ, 3, kZ, 4, kZ, 5, kZ, 6, kZ, 7, kZ};
alignas(16) constexpr std::uint8_t kRightPair[16] = {8, kZ, 9, kZ, 10, kZ, 11, kZ, 12, kZ, 13, kZ, 14, kZ, 15, kZ};
alignas(16) constexpr std::uint8_t kSpreadLow[16] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
alignas(16) constexpr std::uint8_t kSpreadHigh[16] = {8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9};
alignas(16) constexpr std::uint8_t kSpreadEach[16] = {0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9};
alignas(16) constexpr std::uint8_t kSpreadLast[16] = {6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15};

struct Tables {
    VU8 leftPair, rightPair, spreadLow, spreadHigh, spreadEach, spreadLast;
};

// The 32-bit lanes of the first (kHalf 0) or second half of a vector, one
// 64-bit lane each.
template <int kHalf>
HWY_INLINE V64 widen(VI v)
{
    const hn::Half<DI> dh;
    if constexpr (kHalf == 0)
        return hn::PromoteTo(D64(), hn::LowerHalf(dh, v));
    else
        return hn::PromoteTo(D64(), hn::UpperHalf(dh, v));
}

HWY_INLINE V16 pick(VU8 bytes, VU8 table)
{
    return hn::BitCast(D16(), hn::TableLookupBytesOr0(bytes, table));
}

// lerpByte on every lane: a + ((b - a) w + 128) >> 8, with the weight given
// as w << 7.
HWY_INLINE V16 lerp16(V16 a, V16 b, V16 weight)
{
    return hn::Add(a, hn::MulFixedPoint15(hn::Sub(b, a), weight));
}

// mulByte on every lane: (t + (t >> 8)) >> 8 is t * 257 >> 16 for t below 65536.
HWY_INLINE V16 mulBytes(V16 a, V16 b)
{
    const DU16 du;
    const auto t = hn::Add(hn::Mul(hn::BitCast(du, a), hn::BitCast(du, b)), hn::Set(du, 128));
    return hn::BitCast(D16(), hn::MulHigh(t, hn::Set(du, 257)));
}

// Where one level's bilinear read of a vector of pixels takes its texels:
// the byte offset of each pixel's column pairs, the weights of the right
// texels and of the lower row, shifted for lerp16.
struct LevelRead {
    const std::uint8_t* base;
    VI weightX, weightY;
    HWY_ALIGN std::int32_t at[HWY_MAX_BYTES / 4];
};

// fixedPoint, lane by lane, from coordinates in 1/65536 of a level-0 texel.
HWY_INLINE FixedPoint fixedPoint16(VI coordinate, int level)
{
    const DI di;
    const VI fixed = hn::Sub(hn::ShiftRightSame(coordinate, 8 + level), hn::Set(di, 128));
    return {hn::ShiftRight<8>(fixed), hn::And(fixed, hn::Set(di, 255))};
}

// ahead: how many bytes on the same pixels' texels lie a few rows further
// down the frame, to be fetched into the cache while this row is drawn.
HWY_INLINE void levelRead(const MipLevel& l, int level, VI u, VI v, std::intptr_t ahead, LevelRead& r)
{
    const DI di;
    const FixedPoint x = fixedPoint16(u, level), y = fixedPoint16(v, level);
    const VI x0 = hn::And(x.texel, hn::Set(di, l.width - 1)), y0 = hn::And(y.texel, hn::Set(di, l.height - 1));
    r.base = reinterpret_cast<const std::uint8_t*>(l.columnPairs);
    r.weightX = hn::ShiftLeft<7>(x.weight);
    r.weightY = hn::ShiftLeft<7>(y.weight);
    hn::Store(hn::ShiftLeft<3>(hn::Add(hn::Mul(y0, hn::Set(di, l.width + 1)), x0)), di, r.at);
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(r.base) + static_cast<std::uintptr_t>(ahead);
    hwy::Prefetch(reinterpret_cast<const std::uint8_t*>(base + static_cast<std::uintptr_t>(r.at[0])));
    hwy::Prefetch(reinterpret_cast<const std::uint8_t*>(base + static_cast<std::uintptr_t>(r.at[hn::Lanes(di) - 1])));
}

// ahead for levelRead: the texels rows further down the frame read.
inline std::intptr_t bytesAhead(const MipLevel& l, int level, const FixedTexelMap& m, int rows)
{
    const double scale = rows / (65536.0 * static_cast<double>(1 << level));
    const auto du = static_cast<std::intptr_t>(std::lround(m.uy * scale));
    const auto dv = static_cast<std::intptr_t>(std::lround(m.vy * scale));
    return 8 * (dv * (l.width + 1) + du);
}

// The four texels of each pixel of one half of a vector, one pixel a
// 128-bit block: the half's even pixels in one vector, its odd ones in the
// other.
template <int kHalf>
HWY_INLINE void loadQuads(const LevelRead& r, VU8& even, VU8& odd)
{
    const DU8 du8;
    const int pixels = static_cast<int>(hn::Lanes(du8) / 8);
#if HWY_TARGET == HWY_AVX2
    // Read back from memory: moving each offset out of its vector register
    // costs more than a load.
    const volatile std::int32_t* at = r.at + kHalf * pixels;
    const hn::Full128<std::uint8_t> d128;
    even = hn::Combine(du8, hn::LoadU(d128, r.base + at[2]), hn::LoadU(d128, r.base + at[0]));
    odd = hn::Combine(du8, hn::LoadU(d128, r.base + at[3]), hn::LoadU(d128, r.base + at[1]));
#else
    const std::int32_t* at = r.at + kHalf * pixels;
    {
        HWY_ALIGN std::uint8_t evens[HWY_MAX_BYTES], odds[HWY_MAX_BYTES];
        for (int i = 0; i < pixels / 2; ++i) {
            std::memcpy(evens + 16 * i, r.base + at[2 * i], 16);
            std::memcpy(odds + 16 * i, r.base + at[2 * i + 1], 16);
        }
        even = hn::Load(du8, evens);
        odd = hn::Load(du8, odds);
    }
#endif
}

template <int kHalf>
HWY_INLINE V16 bilinearHalf(const LevelRead& r, const Tables& t)
{
    const DU8 du8;
    const D64 d64;
    VU8 even, odd;
    loadQuads<kHalf>(r, even, odd);
    const VU8 wx = hn::BitCast(du8, widen<kHalf>(r.weightX));
    // Each pixel's upper and lower rows lerped across at once.
    const V16 rowsEven = lerp16(pick(even, t.leftPair), pick(even, t.rightPair), pick(wx, t.spreadLow));
    const V16 rowsOdd = lerp16(pick(odd, t.leftPair), pick(odd, t.rightPair), pick(wx, t.spreadHigh));
    const V64 evenBits = hn::BitCast(d64, rowsEven), oddBits = hn::BitCast(d64, rowsOdd);
    const V16 upper = hn::BitCast(D16(), hn::InterleaveLower(d64, evenBits, oddBits));
    const V16 lower = hn::BitCast(D16(), hn::InterleaveUpper(d64, evenBits, oddBits));
    return lerp16(upper, lower, pick(hn::BitCast(du8, widen<kHalf>(r.weightY)), t.spreadEach));
}

// The placement's modulated texel blended over dst where mask is set.
template <int kHalf>
HWY_INLINE void blendHalf(const LevelRead& nearRead, const LevelRead* farRead, V16 farWeight, V16 modulation,
                          bool isWhite, VI mask, const Tables& t, V16& dst)
{
    V16 texel = bilinearHalf<kHalf>(nearRead, t);
    if (farRead != nullptr)
        texel = lerp16(texel, bilinearHalf<kHalf>(*farRead, t), farWeight);
    const D16 d16;
    // mulByte(t, 255) is t: the mirrored display's sprites are mostly white and opaque.
    const V16 m = isWhite ? texel : mulBytes(texel, modulation);
    const V16 alpha = hn::And(pick(hn::BitCast(DU8(), m), t.spreadLast), hn::BitCast(d16, widen<kHalf>(mask)));
    const V16 opaque = hn::Set(d16, 255);
    if (hn::AllTrue(d16, hn::Eq(alpha, opaque))) {
        dst = m;  // most of a sprite: what lies below is covered
        return;
    }
    const V16 blended = hn::Add(mulBytes(m, alpha), mulBytes(dst, hn::Sub(opaque, alpha)));
    dst = hn::Min(blended, opaque);
}

// What a placement's vectors share.
struct SpriteSetup {
    const SpritePlacement* s;
    LevelPair levels;
    V16 farWeight, modulation;
    bool isWhite;  // the modulation is all 255
    VI laneU, laneV;  // each lane's step from the first, in the fixed-point texel map
    std::intptr_t nearAhead, farAhead;
};

// A vector of pixels of one placement, from column on in the row, blended
// into a row of 16-bit channels (four a pixel, from the column on). Outside
// the sure part of the row the pixels are tested.
HWY_INLINE void blendSprite(DF d, const FramePlan& plan, const SpriteSetup& setup, const MipTexture& picture,
                            const Pixels& p, std::uint32_t u, std::uint32_t v, MF inside, bool isSure,
                            const Tables& t, std::int16_t* at)
{
    const DI di;
    const SpritePlacement& s = *setup.s;
    const TexturedQuad& q = s.quad;
    if (!isSure) {
        if (plan.isClipped) {
            const CopyPlan& copy = plan.copies[s.copy];
            inside = hn::And(inside, hn::And(passes(d, copy.planes[0], p), passes(d, copy.planes[1], p)));
        }
        inside = insideQuad(d, q, p, inside);
        if (hn::AllFalse(d, inside))
            return;
    }
    const VI lanesU = hn::Add(hn::Set(di, static_cast<std::int32_t>(u)), setup.laneU);
    const VI lanesV = hn::Add(hn::Set(di, static_cast<std::int32_t>(v)), setup.laneV);
    const LevelPair& levels = setup.levels;
    LevelRead nearRead, farRead;
    levelRead(picture.levels[levels.near], levels.near, lanesU, lanesV, setup.nearAhead, nearRead);
    if (levels.weight != 0)
        levelRead(picture.levels[levels.far], levels.far, lanesU, lanesV, setup.farAhead, farRead);
    const LevelRead* far = levels.weight != 0 ? &farRead : nullptr;
    const VI mask = hn::VecFromMask(di, hn::RebindMask(di, inside));
    const D16 d16;
    const size_t half = hn::Lanes(d16);
    V16 low = hn::LoadU(d16, at), high = hn::LoadU(d16, at + half);
    blendHalf<0>(nearRead, far, setup.farWeight, setup.modulation, setup.isWhite, mask, t, low);
    blendHalf<1>(nearRead, far, setup.farWeight, setup.modulation, setup.isWhite, mask, t, high);
    hn::StoreU(low, d16, at);
    hn::StoreU(high, d16, at + half);
}

// How far ahead texels are fetched into the cache.
constexpr int kRowsAhead = 2;

// The block is drawn through 16-bit channels.
constexpr int kRowChannels = 4 * (kSpriteBlock + HWY_MAX_BYTES / 4);

void DrawSprites(const FramePlan& plan, const FrameTextures& textures, const SpriteBlock& block, CpuFrame& frame)
{
    if (block.nbrPlacements == 0)
        return;
    const DF d;
    const DI di;
    const DU8 du8;
    const hn::Half<DU8> dh8;
    const D16 d16;
    const DU16 du16;
    const int lanes = static_cast<int>(hn::Lanes(d));
    const size_t half = hn::Lanes(d16);
    const VF laneOffsets = hn::Iota(d, 0.0f);
    const Tables tables{hn::LoadDup128(du8, kLeftPair),  hn::LoadDup128(du8, kRightPair),
                        hn::LoadDup128(du8, kSpreadLow),  hn::LoadDup128(du8, kSpreadHigh),
                        hn::LoadDup128(du8, kSpreadEach), hn::LoadDup128(du8, kSpreadLast)};
    const MipTexture& picture = *textures.picture;
    const int blockLeft = block.left, blockTop = block.top, blockRight = block.right, blockBottom = block.bottom;
    HWY_ALIGN std::uint32_t tail[HWY_MAX_BYTES / sizeof(std::uint32_t)];
    HWY_ALIGN std::int16_t channels[kSpriteBlock * kRowChannels];
    bool isLoaded[kSpriteBlock];
    std::fill(isLoaded, isLoaded + kSpriteBlock, false);
    for (int i = 0; i < block.nbrPlacements; ++i) {
        if (block.rowTop[i] >= block.rowBottom[i])
            continue;
        SpriteSetup setup;
        setup.s = &plan.placements[block.placements[i]];
        const SpritePlacement& s = *setup.s;
        setup.levels = levelPair(picture, s.quad.hasMipmaps, s.quad.lod);
        const LevelPair& levels = setup.levels;
        setup.farWeight = hn::Set(d16, static_cast<std::int16_t>(levels.weight << 7));
        const FixedTexelMap& m = s.toTexel;
        setup.laneU = hn::Mul(hn::Iota(di, 0), hn::Set(di, m.ux));
        setup.laneV = hn::Mul(hn::Iota(di, 0), hn::Set(di, m.vx));
        setup.nearAhead = bytesAhead(picture.levels[levels.near], levels.near, m, kRowsAhead);
        setup.farAhead = bytesAhead(picture.levels[levels.far], levels.far, m, kRowsAhead);
        const std::uint64_t c = s.modulation;
        setup.isWhite = s.modulation == 0xFFFFFFFFu;
        setup.modulation = hn::BitCast(d16, hn::Set(D64(), static_cast<std::int64_t>(
            (c >> 24 & 255) << 48 | (c >> 16 & 255) << 32 | (c >> 8 & 255) << 16 | (c & 255))));
        for (int row = block.rowTop[i]; row < block.rowBottom[i]; ++row) {
            const BlockSpan& span = block.spans[i][row - blockTop];
            if (span.lo >= span.hi)
                continue;
            std::int16_t* line = channels + (row - blockTop) * kRowChannels;
            if (!isLoaded[row - blockTop]) {
                const std::uint32_t* out = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride;
                for (int column = blockLeft; column < blockRight; column += lanes) {
                    const VU8 bytes = hn::BitCast(du8, loadRow(d, out, column, blockRight, tail));
                    std::int16_t* at = line + 4 * (column - blockLeft);
                    hn::Store(hn::BitCast(d16, hn::PromoteTo(du16, hn::LowerHalf(dh8, bytes))), d16, at);
                    hn::Store(hn::BitCast(d16, hn::PromoteTo(du16, hn::UpperHalf(dh8, bytes))), d16, at + half);
                }
                isLoaded[row - blockTop] = true;
            }
            const int lo = blockLeft + span.lo, hi = blockLeft + span.hi;
            const int sureLo = blockLeft + span.sureLo, sureHi = blockLeft + span.sureHi;
            const std::uint64_t hidden = span.hidden;
            const VF y = hn::Set(d, static_cast<float>(row));
            // Whole numbers, wrapping: the map's u and v at the span's start, and their step.
            const std::uint32_t dx = static_cast<std::uint32_t>(lo - m.originX);
            const std::uint32_t dy = static_cast<std::uint32_t>(row - m.originY);
            std::uint32_t u = static_cast<std::uint32_t>(m.u0) + dx * static_cast<std::uint32_t>(m.ux) +
                              dy * static_cast<std::uint32_t>(m.uy);
            std::uint32_t v = static_cast<std::uint32_t>(m.v0) + dx * static_cast<std::uint32_t>(m.vx) +
                              dy * static_cast<std::uint32_t>(m.vy);
            const std::uint32_t stepU = static_cast<std::uint32_t>(lanes) * static_cast<std::uint32_t>(m.ux);
            const std::uint32_t stepV = static_cast<std::uint32_t>(lanes) * static_cast<std::uint32_t>(m.vx);
            for (int column = lo; column < hi; column += lanes, u += stepU, v += stepV) {
                const int count = std::min(lanes, hi - column);
                if (hidden != 0) {
                    const std::uint64_t mine = blockColumns(column - blockLeft, count);
                    if ((hidden & mine) == mine)
                        continue;  // a later placement covers these pixels
                }
                const Pixels p{hn::Add(hn::Set(d, static_cast<float>(column)), laneOffsets), y};
                const MF inside = hn::FirstN(d, static_cast<size_t>(count));
                const bool isSure = column >= sureLo && column + lanes <= sureHi;
                blendSprite(d, plan, setup, picture, p, u, v, inside, isSure, tables,
                            line + 4 * (column - blockLeft));
            }
        }
    }
    for (int row = blockTop; row < blockBottom; ++row) {
        if (!isLoaded[row - blockTop])
            continue;
        std::uint32_t* out = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride;
        const std::int16_t* line = channels + (row - blockTop) * kRowChannels;
        for (int column = blockLeft; column < blockRight; column += lanes) {
            const std::int16_t* at = line + 4 * (column - blockLeft);
            const VU8 bytes = hn::Combine(du8, hn::DemoteTo(dh8, hn::Load(d16, at + half)),
                                          hn::DemoteTo(dh8, hn::Load(d16, at)));
            storeRow(d, hn::Or(hn::BitCast(di, bytes), hn::Set(di, static_cast<std::int32_t>(0xFF000000u))), out,
                     column, blockRight, tail);
        }
    }
}

#endif

const char* TargetHere()
{
    return hwy::TargetName(HWY_TARGET);
}

}  // namespace HWY_NAMESPACE
}  // namespace tamberlo
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tamberlo {
HWY_EXPORT(DrawSprites);
HWY_EXPORT(TargetHere);
}  // namespace tamberlo

void drawSpritesSimd(const FramePlan& plan, const FrameTextures& textures, const SpriteBlock& block, CpuFrame& frame)
{
    HWY_DYNAMIC_DISPATCH(tamberlo::DrawSprites)(plan, textures, block, frame);
}

const char* simdTargetName()
{
    return HWY_DYNAMIC_DISPATCH(tamberlo::TargetHere)();
}
#endif
