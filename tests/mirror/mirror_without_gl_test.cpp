// A mirror system for a renderer of its own: the same run as the GL-drawn
// one, frame for frame, without a call into the GL context that is current.
#include "app/frame_clock.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "platform/messages.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"
#include "scene/sprite.h"
#include "support/gl_fixture.h"

#include <GL/gl.h>

#include <cstdint>
#include <ctime>
#include <vector>

namespace {

// Plays one fixed twenty-second run twice, with and without GL drawing, and compares the recorded
// states frame by frame, then checks that a system built without GL leaves the context's settings
// alone. The clock reads nowMs at 1000 ticks a second, so playRun itself decides when a frame
// happens. It installs the clock and calendar sources before it builds the MirrorSystem, because
// both runs have to start from the same instant and the same seed.
std::int64_t nowMs = 0;
std::int64_t steppedCounter() { return nowMs; }
std::int64_t steppedFrequency() { return 1000; }
std::time_t fixedCalendar() { return 131; }

// What a frame leaves for any renderer to draw.
struct FrameState {
    float curTime, angle, nbrReflections;
    int nbrRef;
    bool isPartial, isMirrored;
    float spriteX[kNbrSprites], spriteY[kNbrSprites], spriteZ[kNbrSprites];
    float alpha[kNbrSprites], rotation[kNbrSprites], scale[kNbrSprites];
    int tile[kNbrSprites];

    // Compares the arrays element by element with exact float equality. There is no tolerance, and
    // a NaN in either run counts as a difference.
    bool operator==(const FrameState&) const = default;
};

// Twenty seconds from the start, through the switch to the mirrors and a
// key's glide, the state of every frame.
std::vector<FrameState> playRun(bool isGlDrawn)
{
    resetClock();
    resetDisplayMode();
    setClockSource({steppedCounter, steppedFrequency});
    setCalendarSource(fixedCalendar);
    nowMs = 0;
    MirrorSystem ms(320, 180, isGlDrawn);
    std::vector<FrameState> run;
    for (int frame = 1; frame <= 20 * 24; ++frame) {
        // Multiplying before the integer division keeps rounding from adding up: frame 1 falls at
        // 41 ms, frame 2 at 83 ms and frame 24 at exactly 1000 ms.
        nowMs = frame * 1000 / 24;
        if (frame == 15 * 24)
            ms.handleKey(VK_0 + 3);
        if (frame == 17 * 24)
            ms.reshape(200, 300);
        if (frame == 18 * 24)
            ms.handleKey(VK_DOWN);
        ms.advanceFrame(kDrawMirrored);
        // The values follow the member order of FrameState. The empty braces zero the arrays,
        // which the loop below then fills.
        FrameState s{ms.curTime, ms.angle, ms.nbrReflections, ms.nbrRef, ms.isPartial, ms.isMirrored, {}, {}, {},
                     {},         {},       {},                {}};
        for (int i = 0; i < kNbrSprites; ++i) {
            const Sprite& sprite = ms.scene->sprites[i];
            s.spriteX[i] = sprite.pos.x;
            s.spriteY[i] = sprite.pos.y;
            s.spriteZ[i] = sprite.pos.z;
            s.alpha[i] = sprite.alpha;
            s.rotation[i] = sprite.rotation;
            s.scale[i] = sprite.scale;
            s.tile[i] = sprite.tile;
        }
        run.push_back(s);
    }
    setCalendarSource(nullptr);
    resetClock();
    resetDisplayMode();
    return run;
}

class MirrorWithoutGlTest : public GLTest {};

TEST_F(MirrorWithoutGlTest, PlaysTheSameRunAsTheGlDrawnOne)
{
    const std::vector<FrameState> drawn = playRun(true);
    const std::vector<FrameState> plain = playRun(false);
    ASSERT_EQ(drawn.size(), plain.size());
    for (size_t f = 0; f < drawn.size(); ++f)
        ASSERT_TRUE(drawn[f] == plain[f]) << "frame " << f + 1 << " differs";
    // Two runs that both stayed in the fly-through would also agree, so the last frame has to show
    // that the mirrored part was compared too.
    EXPECT_TRUE(drawn.back().isMirrored) << "the run never reached the mirrors";
}

TEST_F(MirrorWithoutGlTest, LeavesTheCurrentContextAsItFoundIt)
{
    // Distinctive values, so that a viewport or clear colour set by the mirror system would show
    // up below.
    glViewport(3, 5, 7, 9);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    {
        // The inner scope destroys the system before the checks, so they cover its destructor as
        // well as its constructor, reshape and frames.
        MirrorSystem ms(kWidth, kHeight, false);
        ms.reshape(kWidth / 2, kHeight / 2);
        for (int frame = 0; frame < 3; ++frame)
            ms.advanceFrame(kDrawMirrored);
        EXPECT_EQ(ms.viewWidth, kWidth / 2);
        EXPECT_EQ(ms.viewHeight, kHeight / 2);
        EXPECT_EQ(ms.scene->textures, nullptr);
        ASSERT_NE(ms.scene->sprites, nullptr);
    }
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 3);
    EXPECT_EQ(viewport[1], 5);
    EXPECT_EQ(viewport[2], 7);
    EXPECT_EQ(viewport[3], 9);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.25f);
    EXPECT_EQ(clear[2], 0.75f);
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_EQ(projection[0], 1.0f);
    EXPECT_EQ(projection[11], 0.0f);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    for (GLuint name = 1; name <= 3; ++name)
        EXPECT_FALSE(glIsTexture(name)) << name;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
