// The CPU renderer against the designed GL passes on Mesa: the same frame of
// the same run drawn by both, compared pixel by pixel.
#include "app/cpu_drawing.h"
#include "app/overlay_font.h"
#include "platform/overlay_glyphs.h"
#include "app/render_frame.h"
#include "text/overlay_face.h"
#include "app/user_pictures.h"
#include "cpu/cpu_renderer.h"
#include "mirror/mirror_system.h"
#include "mirror/view_field.h"
#include "scene/cloud_layer.h"
#include "scene/display_mode.h"
#include "platform/window.h"
#include "platform/offscreen_gl.h"
#include "support/frame_player.h"
#include "support/temp_dir.h"
#include "picture_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two bytes' rounding in each of the two levels a trilinear read blends.
constexpr int kLargestFilterDifference = 8;

// A frame size in pixels, the parameter each run of the suite takes.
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
            // CpuFrame keeps its top row first, so rows are swapped end for end: in a frame 144
            // high, row 0 lands in row 143. The source steps by stride, the output by width with
            // no padding.
            unsigned char* o = &out[(static_cast<size_t>(frame.height - 1 - row) * frame.width + x) * 3];
            // A pixel is a 0x00RRGGBB word; the casts keep the low byte after each shift, so
            // 0x00123456 gives 0x12, 0x34, 0x56.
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
        // The player's settings outlive a test, so they are put back here for whatever runs next
        // in the process.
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
    {"fading out", false, 15.0f, false, true},
    // Mirrored before the flip, flying through after it.
    {"fading in", false, 15.0f, false, true, false, 17.0, true},
    {"during a glide", false, 15.0f, false, false, true},
};

// A fade's moments are half way through it: the sprites at half their
// opacity, in the phase the name says.
void expectHalfFaded(const Moment& moment, const MirrorSystem& ms)
{
    if (!moment.isFading)
        return;
    EXPECT_EQ(isFadingOut, !moment.isFadingIn);
    EXPECT_EQ(isFadingIn, moment.isFadingIn);
    EXPECT_NEAR(fadeOpacity(1.0f, ms.curTime), 0.5f, 0.05f);
}

void printAgreement(int width, int height, const std::string& name, const MirrorSystem& ms, const Agreement& a)
{
    std::printf("%dx%d %-18s nbrRef %2d partial %d mirrored %d: mean %.3f/255, within 4: %.5f, "
                "beyond: %d (off seams %d, largest %d)\n",
                width, height, name.c_str(), ms.nbrRef, ms.isPartial, ms.isMirrored, a.meanDifference,
                a.withinTolerance, a.beyondTolerance, a.offSeam, a.largestOffSeam);
}

void expectAgreement(const Agreement& a)
{
    EXPECT_LE(a.meanDifference, 0.5);
    EXPECT_GE(a.withinTolerance, 0.999);
    // Away from the seams only the samplers' rounding may differ: a sprite
    // edge, a copy or a level of detail gone astray differs by tens.
    EXPECT_LE(a.largestOffSeam, kLargestFilterDifference)
        << "first beyond 4 at " << a.firstOffSeamX << ", " << a.firstOffSeamY;
}

TEST_P(CpuAgreement, DrawsThePictureOfTheDesignedPasses)
{
    const int width = GetParam().width, height = GetParam().height;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    CpuFrame frame{pixels.data(), width, height, width};
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.name);
        auto ms = playTo(moment, width, height);
        expectHalfFaded(moment, *ms);
        ms->drawPicture();
        drawCpuFrame(*renderer, *ms, frame);
        const Agreement a = compareFrames(readBackBuffer(width, height), bottomUpRgb(frame), width, height, *ms);
        printAgreement(width, height, moment.name, *ms, a);
        expectAgreement(a);
    }
}

// The overlay's lines (T) and the frame-rate readout (--fps) as each
// renderer's frame drawing puts them over its picture: the picture agrees
// as it does without them, and every pixel either renderer's text changed
// is the same in both, so each glyph stands on the very same pixels.
TEST_P(CpuAgreement, DrawsTheOverlaysTextOnTheSamePixels)
{
    const int width = GetParam().width, height = GetParam().height;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    CpuFrame frame{pixels.data(), width, height, width};
    OverlayFont font("Comic Sans MS", 12, 400);
    auto glyphs = std::make_unique<OverlayGlyphs>();
    ASSERT_TRUE(rasteriseOverlayGlyphs("Comic Sans MS", 12, 400, platformVerticalDpi(), *glyphs));
    const int glyphPixelHeight = fontPixelHeight(12, platformVerticalDpi());
    ASSERT_EQ(glyphPixelHeight, font.pixelHeight);
    for (const Moment& moment : {kMoments[1], kMoments[6]}) {
        SCOPED_TRACE(moment.name);
        auto ms = playTo(moment, width, height);
        ASSERT_TRUE(ms->isRateMeasured) << "no rate for the readout to show";
        ms->drawPicture();
        const Pixels glPicture = readBackBuffer(width, height);
        drawInfoOverlay(&font, *ms);
        drawFrameRate(&font, *ms);
        const Pixels glText = readBackBuffer(width, height);
        drawCpuFrame(*renderer, *ms, frame);
        const Pixels cpuPicture = bottomUpRgb(frame);
        drawCpuOverlays(*glyphs, glyphPixelHeight, *ms, true, true, frame);
        const Pixels cpuText = bottomUpRgb(frame);

        const Agreement a = compareFrames(glText, cpuText, width, height, *ms);
        printAgreement(width, height, moment.name + " + text", *ms, a);
        expectAgreement(a);
        // GL's rows count from the bottom: the readout is in the lower half,
        // the lines in the upper one.
        int textPixels[2] = {0, 0}, unequal = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t at = (static_cast<size_t>(y) * width + x) * 3;
                auto differ = [at](const Pixels& p, const Pixels& q) {
                    return p[at] != q[at] || p[at + 1] != q[at + 1] || p[at + 2] != q[at + 2];
                };
                if (!differ(glPicture, glText) && !differ(cpuPicture, cpuText))
                    continue;
                ++textPixels[y < height / 2 ? 0 : 1];
                if (differ(glText, cpuText) && unequal++ == 0) {
                    firstX = x;
                    firstY = height - 1 - y;
                }
            }
        std::printf("%dx%d %-18s text pixels: readout %d, lines %d, unequal %d\n", width, height,
                    moment.name.c_str(), textPixels[0], textPixels[1], unequal);
        EXPECT_GT(textPixels[0], 40) << "no frame-rate readout";
        EXPECT_GT(textPixels[1], 100) << "no overlay lines";
        EXPECT_EQ(unequal, 0) << "text pixels that differ, the first at " << firstX << ", " << firstY
                              << " from the top left";

        // The snapshot notice over that, bottom right: in a narrow view it
        // is wider than the view and starts at its left edge.
        const char* notice = "Snapshot not saved: No space left on device";
        drawSnapshotNotice(&font, *ms, notice);
        const Pixels glNotice = readBackBuffer(width, height);
        drawCpuNotice(*glyphs, glyphPixelHeight, *ms, notice, frame);
        const Pixels cpuNotice = bottomUpRgb(frame);
        int noticePixels = 0, noticeUnequal = 0, outOfPlace = 0, left = width, right = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t at = (static_cast<size_t>(y) * width + x) * 3;
                auto differ = [at](const Pixels& p, const Pixels& q) {
                    return p[at] != q[at] || p[at + 1] != q[at + 1] || p[at + 2] != q[at + 2];
                };
                if (!differ(glText, glNotice) && !differ(cpuText, cpuNotice))
                    continue;
                ++noticePixels;
                noticeUnequal += differ(glNotice, cpuNotice) ? 1 : 0;
                // Within two lines of the bottom, as GL counts rows.
                outOfPlace += y >= 2 * glyphPixelHeight ? 1 : 0;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        std::printf("%dx%d %-18s notice pixels %d in columns %d to %d, unequal %d\n", width, height,
                    moment.name.c_str(), noticePixels, left, right, noticeUnequal);
        EXPECT_GT(noticePixels, 100) << "no notice";
        EXPECT_EQ(noticeUnequal, 0) << "the renderers draw the notice on different pixels";
        EXPECT_EQ(outOfPlace, 0) << "notice pixels above its line at the bottom";
        // Right-aligned a half line in (and a pixel of shadow), or from the
        // left edge when wider than the view.
        const int margin = glyphPixelHeight / 2;
        if (left > margin)
            EXPECT_NEAR(right, width - 1 - margin, 2);
        else
            EXPECT_EQ(left, 0);
    }
}

// The clouds' picture, which both layers repeat.
constexpr int kCloudWidth = 1024, kCloudHeight = 256;

// Whether pixel (x, y) shows a cloud layer within a texel or a pixel and a
// half of a line where its texture repeats (a whole s or t), as the
// scene describes the layers: a square of cloudScale turned by 1.5 t
// degrees about the view's centre, seen through the view's field, showing
// the layer's window of the texture. Magnified, a read across the line
// blends a texel's width of pixels beside it.
bool isNearCloudWrap(int x, int y, int width, int height, double time, int layer)
{
    const double unit = 2.0 * kEyeDistance * viewField(width, height).halfHeight / height;
    const double px = (x + 0.5 - width / 2.0) * unit, py = (height / 2.0 - y - 0.5) * unit;
    const double c = cloudScale(width, height), r = -1.5 * time * M_PI / 180.0;
    const double qx = (std::cos(r) * px - std::sin(r) * py) / c, qy = (std::sin(r) * px + std::cos(r) * py) / c;
    if (std::abs(qx) > 1.0 || std::abs(qy) > 1.0)
        return false;
    const CloudWindow w = cloudWindow(cloudPhase(time, layer == 0 ? 0.0 : 0.5));
    const double centre = layer == 0 ? 0.5 : 1.0;
    // s and t are linear in q, whose step from pixel to pixel is unit / c.
    const double s = centre + qx * w.width / 2.0, t = 0.5 - qy * w.height / 2.0;
    const double sPerPixel = unit / c * w.width / 2.0, tPerPixel = unit / c * w.height / 2.0;
    const double fromS = std::abs(s - std::round(s)), fromT = std::abs(t - std::round(t));
    return fromS * kCloudWidth <= 1.0 || fromS / sPerPixel <= 1.5 || fromT * kCloudHeight <= 1.0 ||
           fromT / tPerPixel <= 1.5;
}

// Where a cloud layer's texture repeats within the view, GL's repeat wrap
// blends the texels of both edges: along that line the CPU's picture must
// agree as closely as anywhere, which a read clamped at the edge does not.
TEST_P(CpuAgreement, RepeatsTheCloudsAcrossTheirWrapAsGlDoes)
{
    const int width = GetParam().width, height = GetParam().height;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    CpuFrame frame{pixels.data(), width, height, width};
    // The second layer at its full opacity, repeating in s across the
    // middle; then at half, its window tall enough to repeat in t as well.
    const Moment moments[] = {{"clouds at 15 s", false, 15.0f, true, false, false, 15.0},
                              {"clouds at 18.75 s", false, 15.0f, true, false, false, 18.75}};
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        auto ms = playTo(moment, width, height);
        ms->drawPicture();
        drawCpuFrame(*renderer, *ms, frame);
        const Pixels reference = readBackBuffer(width, height), cpu = bottomUpRgb(frame);
        const Agreement a = compareFrames(reference, cpu, width, height, *ms);
        printAgreement(width, height, moment.name, *ms, a);
        expectAgreement(a);
        // Along the line the samplers' rounding leaves a channel more than 2
        // off at about one pixel in a hundred at most; a read clamped at the
        // texture's edge, at two to four in a hundred, some by 5 or more.
        int along = 0, beyondTwo = 0, largest = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool isAlong = false;
                for (int layer = 0; layer < 2; ++layer) {
                    const bool isSeen = cloudWindow(cloudPhase(ms->curTime, layer == 0 ? 0.0 : 0.5)).opacity > 0.25;
                    isAlong = isAlong || (isSeen && isNearCloudWrap(x, y, width, height, ms->curTime, layer));
                }
                if (!isAlong)
                    continue;
                ++along;
                const size_t at = (static_cast<size_t>(height - 1 - y) * width + x) * 3;  // GL's rows from the bottom
                int worst = 0;
                for (int ch = 0; ch < 3; ++ch)
                    worst = std::max(worst, std::abs(reference[at + ch] - cpu[at + ch]));
                beyondTwo += worst > 2;
                largest = std::max(largest, worst);
            }
        std::printf("%dx%d %-18s along the clouds' wraps: %d pixels, beyond 2: %d, largest %d\n", width, height,
                    moment.name.c_str(), along, beyondTwo, largest);
        ASSERT_GT(along, std::min(width, height)) << "no wrap crosses the view";
        EXPECT_LE(beyondTwo, along * 3 / 200) << "the clouds do not repeat across their wrap as GL's do";
        EXPECT_LE(largest, 4);
    }
}

// Plays a run's picture change through to its last step on ms's clock,
// each step waited for, then puts the clock back.
void showWholeChange(UserPictures& pictures, MirrorSystem& ms, CpuRenderer* cpu)
{
    const float now = ms.curTime, wallNow = ms.wallTime;
    for (int k = 0; k < 40; ++k) {
        ASSERT_TRUE(settleUserPictures(pictures, 60.0));
        stepUserPictures(pictures, ms, cpu);
        ms.curTime += 0.125f;
        ms.wallTime += 0.125f;
    }
    ms.curTime = now;
    ms.wallTime = wallNow;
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

// Each aspect band: landscape (large and small), square, portrait.
INSTANTIATE_TEST_SUITE_P(Sizes, CpuAgreement, ::testing::Values(Size{1920, 1080}, Size{256, 144}, Size{480, 480}, Size{540, 960}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
