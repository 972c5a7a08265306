// The renderer's frame, drawn in vectors on its threads tile by tile,
// against the scalar kernel drawing the whole frame pixel by pixel with every
// sprite placement: the same bytes. No GL.
#include "cpu/cpu_renderer.h"
#include "cpu/cpu_textures.h"
#include "cpu/frame_plan.h"
#include "cpu/scalar_kernel.h"
#include "cpu/simd_kernel.h"
#include "mirror/mirror_system.h"
#include "scene/display_mode.h"
#include "support/frame_player.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Case {
    Moment moment;
    int width, height, threads;
};

class CpuKernels : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { restorePlayerDefaults(); }
};

TEST_P(CpuKernels, TheRenderersFrameIsTheScalarKernelsByteForByte)
{
    const Case c = GetParam();
    static CpuTextures* textures = [] {
        auto* t = new CpuTextures;
        return loadCpuTextures(*t) ? t : nullptr;
    }();
    ASSERT_NE(textures, nullptr);
    std::unique_ptr<CpuRenderer, void (*)(CpuRenderer*)> renderer(createCpuRenderer(c.threads), destroyCpuRenderer);
    ASSERT_NE(renderer, nullptr);

    auto ms = playTo(c.moment, c.width, c.height, false);
    auto plan = std::make_unique<FramePlan>();
    const TextureSizes sizes{{1024, 1024, 256}, {1024, 256, 32}};
    planFrame(*ms, *ms->scene, isFlyThrough, sizes, *plan);
    std::vector<std::uint16_t> every(static_cast<size_t>(plan->nbrPlacements));
    for (int i = 0; i < plan->nbrPlacements; ++i)
        every[i] = static_cast<std::uint16_t>(i);
    std::vector<std::uint32_t> oracle(static_cast<size_t>(c.width) * c.height, 0);
    CpuFrame oracleFrame{oracle.data(), c.width, c.height, c.width};
    const FrameTextures t{&textures->picture, &textures->clouds, &textures->logo, nullptr};
    drawRectScalar(*plan, t, every.data(), plan->nbrPlacements, oracleFrame, 0, 0, c.width, c.height);

    // Every instruction set this processor has that the kernel was built for.
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        // Left over from an earlier frame: no pixel may keep it.
        std::vector<std::uint32_t> drawn(oracle.size(), 0x5a3c96e1u);
        CpuFrame frame{drawn.data(), c.width, c.height, c.width};
        drawCpuFrame(*renderer, *ms, frame);
        int differing = 0, firstAt = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i] != oracle[i] && differing++ == 0)
                firstAt = static_cast<int>(i);
        EXPECT_EQ(differing, 0) << "on " << simdTargetName() << ", first at " << firstAt % c.width << ", "
                                << firstAt / c.width << ": " << std::hex << drawn[firstAt] << " for "
                                << oracle[firstAt];
    }
    hwy::SetSupportedTargetsForTest(0);
}

// Sizes whose rows and tiles end part way through a vector.
const Case kCases[] = {
    {{"7, odd, partial", false, 55.0f}, 333, 197, 0},
    {{"8, even, partial", false, 50.0f}, 333, 197, 3},
    {{"94 reflections", false, 360.0f / 94.0f}, 640, 360, 0},
    {{"fly-through", true, 0.0f, false, false, false, 8.0}, 301, 203, 1},
    {{"during a fade", false, 15.0f, false, true}, 203, 301, 2},
    {{"during a glide", false, 15.0f, false, false, true}, 1920, 1080, 0},
    {{"a single pixel", false, 15.0f}, 1, 1, 0},
    {{"a sliver", false, 50.0f}, 3, 200, 2},
    // Small enough that the clouds are read from two mip levels.
    {{"clouds minified", false, 15.0f}, 160, 90, 1},
};

INSTANTIATE_TEST_SUITE_P(Moments, CpuKernels, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.moment.name + "_" + std::to_string(info.param.width) + "x" +
                       std::to_string(info.param.height) + "_threads" + std::to_string(info.param.threads);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

}  // namespace
