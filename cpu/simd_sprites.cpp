// The sprite placements of a rectangle, over the backdrop already there.
// Compiled once for each SIMD target Highway knows; the widest the processor
// has is picked at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cpu/simd_sprites.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "cpu/cpu_frame.h"
#include "cpu/frame_plan.h"
#include "cpu/scalar_kernel.h"
#include "cpu/simd_kernel.h"
#include "cpu/simd_ops-inl.h"

#include <algorithm>

HWY_BEFORE_NAMESPACE();
namespace tamberlo {
namespace HWY_NAMESPACE {

void DrawSprites(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                 int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom)
{
    if (nbrPlacements == 0)
        return;
    const DF d;
    const DI di;
    const int lanes = static_cast<int>(hn::Lanes(d));
    const VF laneOffsets = hn::Iota(d, 0.0f);
    HWY_ALIGN std::uint32_t tail[HWY_MAX_BYTES / sizeof(std::uint32_t)];
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* out = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride;
        for (int column = left; column < right; column += lanes) {
            const Pixels p{hn::Add(hn::Set(d, static_cast<float>(column)), laneOffsets),
                           hn::Set(d, static_cast<float>(row))};
            const MF all = hn::FirstN(d, static_cast<size_t>(right - column));
            VI dst = loadRow(d, out, column, right, tail);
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
            storeRow(d, hn::Or(dst, hn::Set(di, static_cast<std::int32_t>(0xFF000000u))), out, column, right, tail);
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
HWY_EXPORT(DrawSprites);
HWY_EXPORT(TargetHere);
}  // namespace tamberlo

void drawSpritesSimd(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                     int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom)
{
    HWY_DYNAMIC_DISPATCH(tamberlo::DrawSprites)(plan, textures, placements, nbrPlacements, frame, left, top, right,
                                                bottom);
}

const char* simdTargetName()
{
    return HWY_DYNAMIC_DISPATCH(tamberlo::TargetHere)();
}
#endif
