// The backdrop of a rectangle: gradient, both cloud layers and the logo.
// Compiled once for each SIMD target Highway knows; the widest the processor
// has is picked at run time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cpu/simd_backdrop.cpp"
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

void DrawBackdrop(const FramePlan& plan, const FrameTextures& textures, CpuFrame& frame, int left, int top, int right,
                  int bottom)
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
            storeRow(d, hn::Or(dst, hn::Set(di, static_cast<std::int32_t>(0xFF000000u))), out, column, right, tail);
        }
    }
}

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
