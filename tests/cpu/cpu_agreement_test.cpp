// The CPU renderer against the designed GL passes on Mesa: the same frame of
// the same run drawn by both, compared pixel by pixel.
#include "app/overlay_font.h"
#include "platform/overlay_glyphs.h"
#include "app/render_frame.h"
#include "app/user_pictures.h"
#include "cpu/cpu_renderer.h"
#include "mirror/mirror_system.h"
#include "platform/window.h"
#include "platform/offscreen_gl.h"
#include "support/frame_player.h"
#include "support/temp_dir.h"
#include "picture_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two bytes' rounding in each of the two levels a trilinear read blends.
constexpr int kLargestFilterDifference = 8;

struct Size {
    int width, height;
};

// As readBackBuffer gives GL's frame: RGB, bottom row first.
Pixels bottomUpRgb(const CpuFrame& frame)
{
    Pixels out(static_cast<size_t>(frame.width) * frame.height * 3);
    for (int row = 0; row < frame.height; ++row)
        for (int x = 0; x < frame.width; ++x) {
            const std::uint32_t p = frame.pixels[static_cast<size_t>(row) * frame.stride + x];
            unsigned char* o = &out[(static_cast<size_t>(frame.height - 1 - row) * frame.width + x) * 3];
            o[0] = static_cast<unsigned char>(p >> 16);
            o[1] = static_cast<unsigned char>(p >> 8);
            o[2] = static_cast<unsigned char>(p);
        }
    return out;
}

class CpuAgreement : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override
    {
        gl = createOffscreenGL(GetParam().width, GetParam().height);
        ASSERT_NE(gl, nullptr) << "no offscreen GL context";
        renderer = createCpuRenderer(0);
        ASSERT_NE(renderer, nullptr);
    }

    void TearDown() override
    {
        destroyCpuRenderer(renderer);
        restorePlayerDefaults();
        destroyOffscreenGL(gl);
    }

    OffscreenGL* gl = nullptr;
    CpuRenderer* renderer = nullptr;
};

const Moment kMoments[] = {
    {"4 reflections", false, 90.0f},
    {"7, odd, partial", false, 55.0f},
    {"8, even, partial", false, 50.0f},
    {"24 reflections", false, 15.0f},
    {"60 reflections", false, 6.0f},
    {"94 reflections", false, 360.0f / 94.0f},
    {"fly-through", true, 0.0f, false, false, false, 8.0},
    {"mirrors off", false, 15.0f, true},
    {"during a fade", false, 15.0f, false, true},
    {"during a glide", false, 15.0f, false, false, true},
    {"with the overlay", false, 55.0f},
};
const std::string kWithOverlay = "with the overlay";

// The overlay's four lines as the program formats them.
void drawCpuInfo(const OverlayGlyphs& glyphs, CpuFrame& frame, const MirrorSystem& ms)
{
    char line[64];
    std::snprintf(line, sizeof line, "nbrReflections %5.2f", static_cast<double>(ms.nbrReflections));
    drawCpuText(glyphs, frame, 50.0f, 80.0f, line);
    std::snprintf(line, sizeof line, "ms->nbrRef %d", ms.nbrRef);
    drawCpuText(glyphs, frame, 50.0f, 100.0f, line);
    std::snprintf(line, sizeof line, "ms->angle %5.2f", static_cast<double>(ms.angle));
    drawCpuText(glyphs, frame, 50.0f, 120.0f, line);
    std::snprintf(line, sizeof line, "ms->isPartial %d", static_cast<int>(ms.isPartial));
    drawCpuText(glyphs, frame, 50.0f, 140.0f, line);
}

TEST_P(CpuAgreement, DrawsThePictureOfTheDesignedPasses)
{
    const int width = GetParam().width, height = GetParam().height;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    CpuFrame frame{pixels.data(), width, height, width};
    OverlayFont font("Comic Sans MS", 12, 400);
    auto glyphs = std::make_unique<OverlayGlyphs>();
    ASSERT_TRUE(rasteriseOverlayGlyphs("Comic Sans MS", 12, 400, platformVerticalDpi(), *glyphs));
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.name);
        auto ms = playTo(moment, width, height);
        ms->drawPicture();
        drawCpuFrame(*renderer, *ms, frame);
        if (moment.name == kWithOverlay) {
            drawInfoOverlay(&font, *ms);
            drawCpuInfo(*glyphs, frame, *ms);
        }
        const Pixels reference = readBackBuffer(width, height);
        const Agreement a = compareFrames(reference, bottomUpRgb(frame), width, height, *ms);
        std::printf("%dx%d %-18s nbrRef %2d partial %d mirrored %d: mean %.3f/255, within 4: %.5f, "
                    "beyond: %d (off seams %d, largest %d)\n",
                    width, height, moment.name.c_str(), ms->nbrRef, ms->isPartial, ms->isMirrored,
                    a.meanDifference, a.withinTolerance, a.beyondTolerance, a.offSeam, a.largestOffSeam);
        EXPECT_LE(a.meanDifference, 0.5);
        EXPECT_GE(a.withinTolerance, 0.999);
        // Away from the seams only the samplers' rounding may differ: a sprite
        // edge, a copy or a level of detail gone astray differs by tens.
        EXPECT_LE(a.largestOffSeam, kLargestFilterDifference)
            << "first beyond 4 at " << a.firstOffSeamX << ", " << a.firstOffSeamY;
    }
}

// Plays a run's picture change through to its last step on ms's clock,
// each step waited for, then puts the clock back.
void showWholeChange(UserPictures& pictures, MirrorSystem& ms, CpuRenderer* cpu)
{
    const float now = ms.curTime;
    for (int k = 0; k < 40; ++k) {
        ASSERT_TRUE(settleUserPictures(pictures, 60.0));
        stepUserPictures(pictures, ms, cpu);
        ms.curTime += 0.125f;
    }
    ms.curTime = now;
    ASSERT_NE(shownPictureName(pictures), nullptr);
}

TEST_P(CpuAgreement, DrawsTheUsersPictureAsTheDesignedPassesDo)
{
    const int width = GetParam().width, height = GetParam().height;
    const std::string folder = makeTempDir("tamberlo-agreement");
    ASSERT_FALSE(folder.empty());
    const std::string photo = folder + "/lake.jpg";
    ASSERT_TRUE(writeBytes(photo, jpegOf(scenicPicture(1600, 1200, 3), 90)));
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    CpuFrame frame{pixels.data(), width, height, width};
    for (const Moment& moment : {kMoments[3], kMoments[6], kMoments[1]}) {
        SCOPED_TRACE(moment.name);
        auto glMs = playTo(moment, width, height);
        // The same seed: the same regions of the photo in both.
        UserPictures* forGl = startUserPictures(photo, 60, 77, false);
        UserPictures* forCpu = startUserPictures(photo, 60, 77, true);
        showWholeChange(*forGl, *glMs, nullptr);
        showWholeChange(*forCpu, *glMs, renderer);
        glMs->drawPicture();
        drawCpuFrame(*renderer, *glMs, frame);
        stopUserPictures(forGl);
        stopUserPictures(forCpu);
        const Pixels reference = readBackBuffer(width, height);
        const Agreement a = compareFrames(reference, bottomUpRgb(frame), width, height, *glMs);
        std::printf("%dx%d %-18s with a photo: mean %.3f/255, within 4: %.5f, beyond: %d (off seams %d, largest %d)\n",
                    width, height, moment.name.c_str(), a.meanDifference, a.withinTolerance, a.beyondTolerance,
                    a.offSeam, a.largestOffSeam);
        EXPECT_LE(a.meanDifference, 0.5);
        EXPECT_GE(a.withinTolerance, 0.999);
        EXPECT_LE(a.largestOffSeam, kLargestFilterDifference)
            << "first beyond 4 at " << a.firstOffSeamX << ", " << a.firstOffSeamY;
        // And the photo is what both show: the designed picture differs.
        auto designed = playTo(moment, width, height);
        designed->drawPicture();
        EXPECT_GT(largestDifference(readBackBuffer(width, height), reference), 64) << "the photo does not show";
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CpuAgreement, ::testing::Values(Size{1920, 1080}, Size{256, 144}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
