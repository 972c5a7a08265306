// Which renderer draws: the one pass wherever the context can run it, the
// designed passes where it cannot, and a renderer made for each context.
#include "app/frame_renderer.h"
#include "mirror/mirror_system.h"
#include "platform/offscreen_gl.h"
#include "support/frame_player.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWidth = 320, kHeight = 180;
const Moment kMoment = {"24 reflections", false, 15.0f};

// Runs with a GL that Mesa is told to make too old for the shaders: the
// environment of this test, not of the program, says so.
bool isForcedOld()
{
    return std::getenv("MESA_GL_VERSION_OVERRIDE") != nullptr || std::getenv("MESA_GLSL_VERSION_OVERRIDE") != nullptr;
}

struct Drawn {
    bool isOnePass;
    Pixels byRenderer;
    Pixels byReference;
    Agreement agreement;
};

// One context from start to end: its renderer draws the frame after the
// moment; then the designed passes draw that same frame again.
Drawn drawInFreshContext(RendererChoice choice)
{
    OffscreenGL* gl = createOffscreenGL(kWidth, kHeight);
    EXPECT_NE(gl, nullptr);
    Drawn drawn{};
    if (gl == nullptr)
        return drawn;
    auto ms = playTo(kMoment, kWidth, kHeight);
    FrameRenderer* renderer = createFrameRenderer(choice);
    drawn.isOnePass = drawsInOnePass(renderer, *ms);
    drawKaleidoscope(renderer, *ms, kDrawMirrored);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    drawn.byRenderer = readBackBuffer(kWidth, kHeight);
    ms->drawPicture();
    drawn.byReference = readBackBuffer(kWidth, kHeight);
    drawn.agreement = compareFrames(drawn.byReference, drawn.byRenderer, kWidth, kHeight, *ms);
    destroyFrameRenderer(renderer);
    ms.reset();
    restorePlayerDefaults();
    destroyOffscreenGL(gl);
    return drawn;
}

TEST(RendererChoice, WithoutUsableShadersTheDesignedPassesDraw)
{
    if (!isForcedOld())
        GTEST_SKIP() << "run with MESA_GL_VERSION_OVERRIDE or MESA_GLSL_VERSION_OVERRIDE (ctest does)";
    const Drawn drawn = drawInFreshContext(RendererChoice::OnePass);
    EXPECT_FALSE(drawn.isOnePass);
    EXPECT_TRUE(drawn.byRenderer == drawn.byReference) << "the fallback is not the designed drawing";
}

TEST(RendererChoice, EachContextGetsItsOwnOnePassAndItDrawsTheSamePicture)
{
    if (isForcedOld())
        GTEST_SKIP() << "needs the shaders";
    // As F1 does: one context, then another made after the first is gone.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const Drawn drawn = drawInFreshContext(RendererChoice::OnePass);
        EXPECT_TRUE(drawn.isOnePass);
        EXPECT_LE(drawn.agreement.meanDifference, 0.5);
        EXPECT_GE(drawn.agreement.withinTolerance, 0.999);
        EXPECT_EQ(drawn.agreement.offSeam, 0);
    }
}

TEST(RendererChoice, TheReferenceIsTheDesignedDrawing)
{
    const Drawn drawn = drawInFreshContext(RendererChoice::Reference);
    EXPECT_FALSE(drawn.isOnePass);
    EXPECT_TRUE(drawn.byRenderer == drawn.byReference);
}

}  // namespace
