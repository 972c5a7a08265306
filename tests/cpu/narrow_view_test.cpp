// Square and portrait screens show what a 5 : 4 screen shows across, the
// logo whole: in both renderers the logo's lettering lands where it lands on
// a 1280 x 1024 screen, scaled to the view's width, well inside the frame.
#include "cpu/cpu_frame.h"
#include "cpu/cpu_textures.h"
#include "cpu/frame_plan.h"
#include "cpu/simd_kernel.h"
#include "mirror/mirror_system.h"
#include "platform/offscreen_gl.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"
#include "support/frame_player.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLogoTexture = 2;
const Moment kMoment{"24 reflections", false, 15.0f};

struct Size {
    int width, height;
};

std::string name(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The pixels where two drawings of one view differ by more than the
// rounding of the logo's faint fringe: left, top, right, bottom inclusive,
// rows from the top.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int pixels = 0;
};

// Both pictures RGB, top row first.
Box differingBox(const Pixels& a, const Pixels& b, Size s)
{
    Box box;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const size_t at = (static_cast<size_t>(y) * s.width + x) * 3;
            int worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(a[at + c] - b[at + c]));
            if (worst <= 2)
                continue;
            ++box.pixels;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

Pixels topDown(const Pixels& bottomUp, Size s)
{
    Pixels out(bottomUp.size());
    const size_t row = static_cast<size_t>(s.width) * 3;
    for (int y = 0; y < s.height; ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(s.height - 1 - y) * row], row, &out[static_cast<size_t>(y) * row]);
    return out;
}

// The designed passes' backdrop (gradient, clouds, logo) at the moment,
// without the sprites that may lie over the logo.
Pixels glBackdrop(MirrorSystem& ms, Size s)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, kEyeDistance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    ms.scene->drawBackdrop();
    ms.scene->endDraw();
    return topDown(readBackBuffer(s.width, s.height), s);
}

// Every level of the logo's texture made clear: the backdrop then draws
// without it.
void clearTexture(unsigned texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0; level < 16; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w == 0 || h == 0)
            break;
        const std::vector<unsigned char> clear(static_cast<size_t>(w) * h, 0);
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, GL_ALPHA, GL_UNSIGNED_BYTE, clear.data());
    }
}

Box glLogo(Size s)
{
    OffscreenGL* gl = createOffscreenGL(s.width, s.height);
    if (gl == nullptr) {
        ADD_FAILURE() << "no offscreen GL context";
        return {};
    }
    Box box;
    {
        auto ms = playTo(kMoment, s.width, s.height);
        const Pixels with = glBackdrop(*ms, s);
        clearTexture(ms->scene->textureOf(kLogoTexture));
        box = differingBox(with, glBackdrop(*ms, s), s);
    }
    restorePlayerDefaults();
    destroyOffscreenGL(gl);
    return box;
}

// The CPU renderer's backdrop kernel, tile by tile as the renderer runs it.
Pixels cpuBackdrop(const FramePlan& plan, const CpuTextures& t, Size s)
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(s.width) * s.height);
    CpuFrame frame{pixels.data(), s.width, s.height, s.width};
    const FrameTextures textures{&t.picture, &t.clouds, &t.logo, &t.tileReach};
    for (int top = 0; top < s.height; top += 64)
        for (int left = 0; left < s.width; left += 64)
            drawRectSimd(plan, textures, nullptr, 0, frame, left, top, std::min(left + 64, s.width),
                         std::min(top + 64, s.height));
    Pixels rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
    }
    return rgb;
}

Box cpuLogo(Size s, const CpuTextures& t)
{
    auto ms = playTo(kMoment, s.width, s.height, false);
    auto plan = std::make_unique<FramePlan>();
    const MipTexture* all[3] = {&t.picture, &t.clouds, &t.logo};
    TextureSizes sizes{};
    for (int i = 0; i < 3; ++i) {
        sizes.width[i] = all[i]->levels[0].width;
        sizes.height[i] = all[i]->levels[0].height;
    }
    planFrame(*ms, *ms->scene, isFlyThrough, sizes, *plan);
    const Pixels with = cpuBackdrop(*plan, t, s);
    plan->logo.right = plan->logo.left;  // touches no pixel
    const Box box = differingBox(with, cpuBackdrop(*plan, t, s), s);
    restorePlayerDefaults();
    return box;
}

void expectLogoAsOnFiveByFour(const Box& box, const Box& reference, Size s)
{
    std::printf("%s logo: columns %d to %d, rows %d to %d, %d pixels\n", name(s).c_str(), box.left, box.right,
                box.top, box.bottom, box.pixels);
    ASSERT_GT(box.pixels, 0) << "no logo drawn";
    // Inside: no pixel of the lettering on the frame's outer rows or columns.
    EXPECT_GE(box.left, 1);
    EXPECT_LE(box.right, s.width - 2);
    EXPECT_GE(box.top, 1);
    EXPECT_LE(box.bottom, s.height - 2);
    // Where a 5 : 4 screen shows it, scaled by the width, from the centre.
    const double k = s.width / 1280.0;
    EXPECT_NEAR(box.left + 0.5, (reference.left + 0.5) * k, 2.0);
    EXPECT_NEAR(box.right + 0.5, (reference.right + 0.5) * k, 2.0);
    EXPECT_NEAR(box.top + 0.5 - s.height / 2.0, (reference.top + 0.5 - 512.0) * k, 2.0);
    EXPECT_NEAR(box.bottom + 0.5 - s.height / 2.0, (reference.bottom + 0.5 - 512.0) * k, 2.0);
}

const Size kFiveByFour{1280, 1024};
const Size kNarrow[] = {{1000, 1000}, {1080, 1920}, {600, 1000}, {540, 960}, {1024, 1280}};

TEST(NarrowView, TheLogoIsWholeWhereAFiveByFourScreenShowsIt)
{
    auto textures = std::make_unique<CpuTextures>();
    ASSERT_TRUE(loadCpuTextures(*textures));
    const Box glReference = glLogo(kFiveByFour), cpuReference = cpuLogo(kFiveByFour, *textures);
    // The 5 : 4 screen's own logo: whole, its lettering 7 pixels from the
    // right edge.
    for (const Box& reference : {glReference, cpuReference}) {
        std::printf("1280x1024 logo: columns %d to %d, rows %d to %d, %d pixels\n", reference.left,
                    reference.right, reference.top, reference.bottom, reference.pixels);
        ASSERT_GT(reference.pixels, 3000);
        EXPECT_NEAR(reference.right, 1272, 2);
    }
    for (const Size s : kNarrow) {
        SCOPED_TRACE(name(s));
        {
            SCOPED_TRACE("GL");
            expectLogoAsOnFiveByFour(glLogo(s), glReference, s);
        }
        {
            SCOPED_TRACE("CPU");
            expectLogoAsOnFiveByFour(cpuLogo(s, *textures), cpuReference, s);
        }
    }
}

// The CPU renderer's picture spans the same width: the plan maps the
// view's left and right edges to the sides of a 5 : 4 screen's picture in
// the logo's plane, 6.875 units from the centre.
TEST(NarrowView, TheCpuPlanShowsAFiveByFourScreensWidth)
{
    const TextureSizes sizes{{1024, 1024, 256}, {1024, 256, 32}};
    for (const Size s : kNarrow) {
        SCOPED_TRACE(name(s));
        auto ms = playTo(kMoment, s.width, s.height, false);
        auto plan = std::make_unique<FramePlan>();
        planFrame(*ms, *ms->scene, isFlyThrough, sizes, *plan);
        // The logo's quad spans x from 3 to 7: u = (x - 5) / 2.
        const PixelMap& m = plan->logo.toQuad;
        auto unitsAcross = [&m](double px, double py) { return 5.0 + 2.0 * (m.xx * px + m.xy * py + m.x0); };
        auto unitsUp = [&m](double px, double py) { return -5.0 + 0.25 * (m.yx * px + m.yy * py + m.y0); };
        const double middle = (s.height - 1) / 2.0;
        // Pixel centres lie at whole coordinates: the edges half a pixel out.
        EXPECT_NEAR(unitsAcross(-0.5, middle), -6.875, 1e-4);
        EXPECT_NEAR(unitsAcross(s.width - 0.5, middle), 6.875, 1e-4);
        // Above and below, more than a 5 : 4 screen's 5.5 units.
        EXPECT_NEAR(unitsUp((s.width - 1) / 2.0, -0.5), 6.875 * s.height / s.width, 1e-3);
        EXPECT_GT(unitsUp((s.width - 1) / 2.0, -0.5), 5.5);
        restorePlayerDefaults();
    }
}

}  // namespace
