#include "mirror/mirror_system.h"

#include "app/frame_clock.h"
#include "mirror/random.h"
#include "support/gl_fixture.h"

#include <GL/gl.h>

#include <cmath>
#include <ctime>

namespace {

class MirrorSystemTest : public GLTest {};

TEST_F(MirrorSystemTest, StartsWithTheFifteenDegreeWedge)
{
    MirrorSystem ms(kWidth, kHeight);
    EXPECT_EQ(ms.angle, 15.0f);
    EXPECT_EQ(ms.nextAngle, 15.0f);
    EXPECT_EQ(ms.nbrRef, 24);
    EXPECT_EQ(ms.nbrReflections, 24.0f);
    EXPECT_FALSE(ms.isPartial);
    EXPECT_NEAR(ms.edgeLength, 1.04421, 1e-5);
    EXPECT_FALSE(ms.isAnimating);
    EXPECT_FALSE(ms.isMirrorOff);
    EXPECT_EQ(ms.targetFps, 24);
    EXPECT_EQ(ms.frameDelay, 37);
    EXPECT_EQ(ms.viewWidth, kWidth);
    EXPECT_EQ(ms.viewHeight, kHeight);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint depthFunction = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    EXPECT_EQ(depthFunction, GL_LEQUAL);
}

TEST_F(MirrorSystemTest, ConstructionsWithinOneSecondDrawTheSameSequence)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t start = std::time(nullptr);
        MirrorSystem a(kWidth, kHeight);
        const int drawnA = nextRandom();
        MirrorSystem b(kWidth, kHeight);
        const int drawnB = nextRandom();
        if (std::time(nullptr) == start) {
            EXPECT_EQ(drawnA, drawnB);
            return;
        }
    }
    FAIL() << "could not build two mirror systems within one second";
}

TEST_F(MirrorSystemTest, ReshapeChangesOnlyTheViewAndStaysFiniteAtZeroHeight)
{
    MirrorSystem ms(kWidth, kHeight);
    const float edgeLength = ms.edgeLength;
    ms.reshape(120, 0);
    EXPECT_EQ(ms.viewWidth, 120);
    EXPECT_EQ(ms.viewHeight, 0);
    EXPECT_EQ(ms.edgeLength, edgeLength);
    EXPECT_EQ(ms.angle, 15.0f);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (double value : projection)
        EXPECT_TRUE(std::isfinite(value));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 120);
    EXPECT_EQ(viewport[3], 0);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

}  // namespace
