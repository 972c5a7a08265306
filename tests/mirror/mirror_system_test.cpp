#include "mirror/mirror_system.h"

#include "app/frame_clock.h"
#include "mirror/random.h"
#include "scene/pattern_scene.h"
#include "support/gl_fixture.h"

#include <GL/gl.h>

#include <cmath>
#include <ctime>

namespace {

std::time_t calendarNow = 0;
std::time_t chosenCalendar() { return calendarNow; }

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

// What a construction seeded with: the scene's first draws.
struct FirstDraws {
    float spriteSize, spriteSpin;
    bool operator==(const FirstDraws&) const = default;
};

std::ostream& operator<<(std::ostream& os, const FirstDraws& d)
{
    return os << "size " << d.spriteSize << ", spin " << d.spriteSpin;
}

FirstDraws constructedAt(std::time_t calendar, int width, int height)
{
    calendarNow = calendar;
    setCalendarSource(chosenCalendar);
    MirrorSystem ms(width, height);
    setCalendarSource(nullptr);
    return {ms.scene->spriteSize, ms.scene->spriteSpin};
}

TEST_F(MirrorSystemTest, SeedsWithTheTimeModulo256AndDiscardsTheFirstDraw)
{
    const FirstDraws at42 = constructedAt(42, kWidth, kHeight);
    EXPECT_EQ(constructedAt(42 + 256, kWidth, kHeight), at42);
    EXPECT_EQ(constructedAt(42 + 256 * 7000000, kWidth, kHeight), at42);
    EXPECT_FALSE(constructedAt(43, kWidth, kHeight) == at42);
    // The scene's first fractions are the generator's second and third values.
    seedRandom(42);
    nextRandom();
    const double size = 0.5 + 1.5 * frand();
    const double spin = 720.0 * frand();
    EXPECT_EQ(at42.spriteSize, static_cast<float>(size));
    EXPECT_EQ(at42.spriteSpin, static_cast<float>(spin));
}

// By default the seed is the real calendar's second: a construction draws
// what one at a chosen calendar time within its own span draws. A busy
// machine may take more than a second to build one, so the span is read
// around it rather than hoped to stay within one second.
TEST_F(MirrorSystemTest, ByDefaultSeedsFromTheCalendarSecondOfItsConstruction)
{
    const std::time_t before = std::time(nullptr);
    FirstDraws drawn;
    {
        MirrorSystem ms(kWidth, kHeight);
        drawn = {ms.scene->spriteSize, ms.scene->spriteSpin};
    }
    const std::time_t after = std::time(nullptr);
    bool found = false;
    for (std::time_t t = before; t <= after && !found; ++t)
        found = constructedAt(t, kWidth, kHeight) == drawn;
    EXPECT_TRUE(found) << drawn << " is no draw of a calendar second from " << before << " to " << after;
}

}  // namespace
