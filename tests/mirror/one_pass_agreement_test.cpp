// The one-pass renderer against the designed passes: the same frame of the
// same run drawn by both, in the same context, compared pixel by pixel.
#include "app/frame_renderer.h"
#include "mirror/mirror_system.h"
#include "mirror/one_pass_renderer.h"
#include "platform/offscreen_gl.h"
#include "support/frame_player.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Draws a list of moments from a mirror system twice, with drawPicture and then with drawOnePass,
// and measures how far the two read-back pictures differ. The test parameter is the surface size,
// and the whole list is repeated for each size in a context of its own. SetUp makes the context
// before the renderer, and TearDown destroys them in the opposite order, so the renderer goes
// while its context still exists.
struct Size {
    int width, height;
};

class OnePassAgreement : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override
    {
        gl = createOffscreenGL(GetParam().width, GetParam().height);
        ASSERT_NE(gl, nullptr) << "no offscreen GL context";
        renderer = createOnePassRenderer();
        ASSERT_NE(renderer, nullptr) << "Mesa's software GL has the shaders this needs";
    }

    void TearDown() override
    {
        destroyOnePassRenderer(renderer);
        restorePlayerDefaults();
        destroyOffscreenGL(gl);
    }

    // Google Test runs TearDown even when an assertion ends SetUp early, so both pointers need a
    // defined value from the start.
    OffscreenGL* gl = nullptr;
    OnePassRenderer* renderer = nullptr;
};

// Where 360 divided by the angle is not whole, the count in the label is rounded up: 360 / 55 is
// about 6.5 and gives 7, 360 / 50 is 7.2 and gives 8.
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
};

TEST_P(OnePassAgreement, DrawsThePictureOfTheDesignedPasses)
{
    const int width = GetParam().width, height = GetParam().height;
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.name);
        auto ms = playTo(moment, width, height);
        ASSERT_TRUE(onePassCanDraw(*ms));
        ms->drawPicture();
        // Read before the second drawing replaces the picture in the same back buffer.
        const Pixels reference = readBackBuffer(width, height);
        drawOnePass(*renderer, *ms);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const Pixels onePass = readBackBuffer(width, height);
        const Agreement a = compareFrames(reference, onePass, width, height, *ms);
        std::printf("%dx%d %-18s nbrRef %2d partial %d mirrored %d: mean %.3f/255, within 4: %.5f, "
                    "beyond: %d (off seams %d)\n",
                    width, height, moment.name.c_str(), ms->nbrRef, ms->isPartial, ms->isMirrored,
                    a.meanDifference, a.withinTolerance, a.beyondTolerance, a.offSeam);
        EXPECT_LE(a.meanDifference, 0.5);
        // At 256 by 144, with 36864 pixels, this lets at most 36 pixels exceed the tolerance, and
        // the next check requires those to lie on seams.
        EXPECT_GE(a.withinTolerance, 0.999);
        EXPECT_EQ(a.offSeam, 0) << "first at " << a.firstOffSeamX << ", " << a.firstOffSeamY;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OnePassAgreement, ::testing::Values(Size{1920, 1080}, Size{256, 144}, Size{1600, 400}, Size{300, 900}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
