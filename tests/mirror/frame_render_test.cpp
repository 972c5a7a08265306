#include "app/frame_clock.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "platform/messages.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"
#include "support/frame_player.h"
#include "support/gl_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

std::int64_t nowMs = 0;
std::int64_t testCounter() { return nowMs; }
std::int64_t testFrequency() { return 1000; }
std::time_t fixedCalendar() { return 77; }

constexpr int kSide = 192;  // a square viewport inside the context's surface

using Mask = std::vector<bool>;

// Real frames of a real mirror system on a clock the test steps.
class FrameTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        resetClock();
        setClockSource({testCounter, testFrequency});
        setCalendarSource(fixedCalendar);
        nowMs = 0;
        resetDisplayMode();
        isAutoSwitch = false;
    }

    void TearDown() override
    {
        ms.reset();
        resetClock();
        setCalendarSource(nullptr);
        resetDisplayMode();
        GLTest::TearDown();
    }

    void build(bool flyThrough, float angle)
    {
        isFlyThrough = flyThrough;
        ms = std::make_unique<MirrorSystem>(kSide, kSide);
        ms->setAngle(angle);
    }

    Pixels read()
    {
        Pixels pixels(kSide * kSide * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSide, kSide, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    Pixels frameAt(int milliseconds, int flags = kDrawMirrored)
    {
        nowMs = milliseconds;
        ms->drawFrame(flags);
        return read();
    }

    // The backdrop and a single drawing of the sprites, unturned and
    // unclipped, at the moment of the last frame.
    Pixels singleCopy()
    {
        drawUnmirrored(*ms);
        return read();
    }

    // The same moment once more, with the sprites at the first instant of a
    // fade-in, where they are invisible: what differs is the sprite layer.
    Mask spriteLayerAt(int milliseconds)
    {
        const Pixels with = frameAt(milliseconds);
        isFadingIn = true;
        fadeStartTime = ms->curTime;
        const Pixels without = frameAt(milliseconds);
        isFadingIn = false;
        Mask mask(kSide * kSide);
        for (int p = 0; p < kSide * kSide; ++p) {
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d += std::abs(with[p * 3 + c] - without[p * 3 + c]);
            mask[p] = d > 6;
        }
        return mask;
    }

    std::unique_ptr<MirrorSystem> ms;
};

int countOn(const Mask& mask)
{
    int n = 0;
    for (const bool on : mask)
        n += on;
    return n;
}

// Pixels, away from the layer's outlines, that a transform of the screen
// round its centre carries onto a pixel of the other kind.
struct Symmetry {
    int checked = 0;
    int broken = 0;
};

Symmetry compareUnder(const Mask& mask, const std::function<void(double&, double&)>& transform)
{
    auto at = [&](int i, int j) { return mask[j * kSide + i]; };
    Symmetry result;
    for (int j = 1; j < kSide - 1; ++j)
        for (int i = 1; i < kSide - 1; ++i) {
            bool uniform = true;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di)
                    uniform = uniform && at(i + di, j + dj) == at(i, j);
            if (!uniform || !at(i, j))
                continue;
            double x = i + 0.5 - kSide / 2.0, y = j + 0.5 - kSide / 2.0;
            transform(x, y);
            const int ti = static_cast<int>(std::floor(x + kSide / 2.0));
            const int tj = static_cast<int>(std::floor(y + kSide / 2.0));
            if (ti < 0 || tj < 0 || ti >= kSide || tj >= kSide)
                continue;
            ++result.checked;
            result.broken += !at(ti, tj);
        }
    return result;
}

std::function<void(double&, double&)> rotation(double degrees)
{
    const double r = degrees * M_PI / 180.0;
    return [=](double& x, double& y) {
        const double nx = x * std::cos(r) - y * std::sin(r);
        y = x * std::sin(r) + y * std::cos(r);
        x = nx;
    };
}

std::function<void(double&, double&)> reflection(double lineDegrees)
{
    const double r = lineDegrees * M_PI / 180.0;
    return [=](double& x, double& y) {
        const double d = x * std::cos(r) + y * std::sin(r);
        x = 2 * d * std::cos(r) - x;
        y = 2 * d * std::sin(r) - y;
    };
}

TEST_F(FrameTest, MirroredSpriteLayerIsAKaleidoscope)
{
    build(false, 45.0f);
    // Small sprites, so the copies leave room between them.
    ms->scene->spriteSize = 0.5f;
    ms->scene->isUniform = true;
    ms->scene->initSprites();
    const Mask layer = spriteLayerAt(1250);
    ASSERT_EQ(ms->nbrRef, 8);
    ASSERT_TRUE(ms->isMirrored);
    ASSERT_GT(countOn(layer), kSide * kSide / 20) << "too little of the sprites is visible";

    // The copies' edges lie at 270 + k * 45 degrees in the sprite frame,
    // which has turned by -curTime degrees.
    const double edge = 270.0 - ms->curTime;
    const Symmetry turned = compareUnder(layer, rotation(90.0));
    const Symmetry reflected = compareUnder(layer, reflection(edge));
    const Symmetry reflectedNext = compareUnder(layer, reflection(edge + 45.0));
    for (const Symmetry& s : {turned, reflected, reflectedNext}) {
        EXPECT_GT(s.checked, 500);
        EXPECT_LE(s.broken, s.checked / 100);
    }
    // A turn by one wedge puts a plain copy on a mirrored one: not a symmetry,
    // which shows the comparison can tell.
    const Symmetry oneWedge = compareUnder(layer, rotation(45.0));
    EXPECT_GT(oneWedge.broken, oneWedge.checked / 20);

    // The state a frame leaves.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE1));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint value = 0;
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CCW);
    glGetIntegerv(GL_DRAW_BUFFER, &value);
    EXPECT_EQ(value, GL_BACK);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &value);
    EXPECT_EQ(value, 1);
    GLdouble after[16], camera[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glGetDoublev(GL_MODELVIEW_MATRIX, camera);
    for (int k = 0; k < 16; ++k)
        EXPECT_DOUBLE_EQ(after[k], camera[k]);
}

TEST_F(FrameTest, FlyThroughDrawsOneUncutCopy)
{
    build(true, 45.0f);
    ASSERT_GT(countOn(spriteLayerAt(1250)), 500) << "no sprites to see";
    const Pixels frame = frameAt(1250);
    EXPECT_FALSE(ms->isMirrored);
    EXPECT_TRUE(singleCopy() == frame);
}

TEST_F(FrameTest, InMirroredModeTheMKeyOrAClearedFlagBitDrawOneUncutCopy)
{
    build(false, 45.0f);
    ASSERT_GT(countOn(spriteLayerAt(1250)), 500) << "no sprites to see";
    const Pixels mirrored = frameAt(1250);
    ASSERT_TRUE(ms->isMirrored);
    EXPECT_FALSE(singleCopy() == mirrored) << "the comparison cannot tell the mirrors";

    // Every bit but the mirror bit set.
    const Pixels unasked = frameAt(1250, ~kDrawMirrored);
    EXPECT_FALSE(ms->isMirrored);
    EXPECT_TRUE(singleCopy() == unasked);

    ms->handleKey(VK_M);
    const Pixels switchedOff = frameAt(1250);
    EXPECT_FALSE(ms->isMirrored);
    EXPECT_TRUE(singleCopy() == switchedOff);
    ms->handleKey(VK_M);
    frameAt(1250);
    EXPECT_TRUE(ms->isMirrored);
}

TEST_F(FrameTest, AGlideLandsOnItsTargetAndTheWedgeFollows)
{
    build(false, 15.0f);
    frameAt(10000);
    ms->animateToReflections(10);
    frameAt(11000);
    EXPECT_NEAR(ms->angle, 25.5, 1e-4);  // half way along the smoothstep
    EXPECT_TRUE(ms->isAnimating);
    frameAt(15000);
    EXPECT_FALSE(ms->isAnimating);
    EXPECT_EQ(ms->angle, 36.0f);
    EXPECT_EQ(ms->nbrRef, 10);
}

}  // namespace
