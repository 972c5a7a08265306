// The reflection count under the keys: steps, limits, glides, and the key
// table of the mirror system.
#include "support/gl_fixture.h"

#include "mirror/mirror_system.h"
#include "platform/messages.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"
#include "scene/sprite.h"

#include <memory>
#include <tuple>

namespace {


// Drives MirrorState through single steps, held keys and glides, then MirrorSystem through its key
// table, and checks the fields behind the reflection count. The count is 360 divided by the wedge
// angle, so a state can be set up from either. A step or key changes the plan, held in nextAngle,
// nbrReflections and the glide's fields, while angle keeps what the last frame showed. The helper
// frame then sets the time, advances the glide and makes nextAngle the shown angle, so the order
// of keys and frames decides where a glide starts.
MirrorState atReflections(double count)
{
    MirrorState s;
    s.setAngle(static_cast<float>(360.0 / count));
    return s;
}

// One frame's share of the reflection control, at a time the test chooses.
void frame(MirrorState& s, float time)
{
    s.curTime = time;
    s.advanceAnimation();
    s.setAngle(s.nextAngle);
}

// Packs the fields into a tuple so that two states can be compared exactly in one check. nbrRef is
// left out, so a test that cares about it has to compare it separately.
auto controlFields(const MirrorState& s)
{
    return std::make_tuple(s.angle, s.nbrReflections, s.nextAngle, s.curTime, s.animStartTime,
                           s.animDuration, s.animFromAngle, s.animToAngle, s.isAnimating,
                           s.isMirrorOff);
}

using Step = void (MirrorState::*)();
constexpr Step kFewer = &MirrorState::fewerReflections;
constexpr Step kMore = &MirrorState::moreReflections;

TEST(ReflectionSteps, StepTable)
{
    // Below 12 a step changes the count by 0.1, and above 12 it changes the angle by 0.14285
    // degrees. At exactly 12 the direction decides: Left gives 11.9, or 30.2521 degrees, and Right
    // gives 29.85715 degrees, or about 12.0574. A step that would cross 12 stops there: from 12.05
    // the angle would go from 29.8755 to 30.0184, so it is held at 30.
    const struct {
        const char* label;
        double startCount;
        Step step;
        float nextAngle;
        float nbrReflections;
    } cases[] = {
        {"Left at 12 takes a count step", 12, kFewer, 30.252102f, 11.9f},
        {"Right at 12 takes an angle step", 12, kMore, 29.857149f, 12.057414f},
        {"Left above 12 steps the angle", 24, kFewer, 15.14285f, 23.773596f},
        {"Right below 12 steps the count", 10, kMore, 35.643562f, 10.1f},
        {"Left just above 12 stops at 12", 12.05, kFewer, 30.0f, 12.0f},
        {"Right just below 12 stops at 12", 11.95, kMore, 30.0f, 12.0f},
        {"Left just above 4 stops at 4", 4.05, kFewer, 90.0f, 4.0f},
        {"Left at 4 stays", 4, kFewer, 90.0f, 4.0f},
        {"Right just below 60 stops at 60", 59.9, kMore, 6.0f, 60.0f},
        {"Right above 60 comes down to 60", 94, kMore, 6.0f, 60.0f},
        {"Left above 60 steps the angle", 94, kFewer, 3.9726372f, 90.6199f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MirrorState s = atReflections(c.startCount);
        const float angleBefore = s.angle;
        (s.*c.step)();
        EXPECT_FLOAT_EQ(s.nextAngle, c.nextAngle);
        EXPECT_FLOAT_EQ(s.nbrReflections, c.nbrReflections);
        // The step shows only in the next frame, without a glide.
        EXPECT_EQ(s.angle, angleBefore);
        EXPECT_FALSE(s.isAnimating);
        frame(s, 1.0f);
        EXPECT_EQ(s.angle, s.nextAngle);
        EXPECT_FLOAT_EQ(s.angle, c.nextAngle);
    }
}

TEST(ReflectionSteps, RightThenLeftAtTwelveComesBack)
{
    MirrorState s = atReflections(12);
    s.moreReflections();
    frame(s, 1.0f);
    // The count is now about 12.057, so the way back is an angle step as well. A count step would
    // end near 11.957 instead of 12.
    s.fewerReflections();
    EXPECT_EQ(s.nextAngle, 30.0f);
    EXPECT_EQ(s.nbrReflections, 12.0f);
}

// Holding a key: with or without a frame drawn between two auto-repeats.
class ReflectionWalk : public ::testing::TestWithParam<bool> {
protected:
    // Passing the running number of the press as n makes time move on by a tenth of a second per
    // press when frames are drawn.
    void press(MirrorState& s, Step step, int n)
    {
        (s.*step)();
        if (GetParam())
            frame(s, 0.1f * n);
    }
};

TEST_P(ReflectionWalk, LeftWalksDownToFourInStepsOfATenth)
{
    MirrorState s = atReflections(12);
    int presses = 0;
    // The limit on presses ends the loop even if the count gets stuck above 4.
    while (s.nbrReflections > 4.0f && presses < 200) {
        const float before = s.nbrReflections;
        press(s, kFewer, ++presses);
        EXPECT_NEAR(before - s.nbrReflections, 0.1, 1e-4) << "press " << presses;
    }
    // From 12 to 4 in tenths is 80 presses. Rounding built up over those float steps must not
    // leave a sliver above 4 that takes one more press.
    EXPECT_EQ(presses, 80);
    for (int n = 1; n <= 5; ++n) {
        press(s, kFewer, presses + n);
        EXPECT_EQ(s.nbrReflections, 4.0f);
        EXPECT_EQ(s.nextAngle, 90.0f);
    }
}

TEST_P(ReflectionWalk, RightWalksTheAngleDownUntilTheCountWouldPassSixty)
{
    MirrorState s = atReflections(12);
    // After 168 steps the angle is 30 - 23.9988 = 6.0012 degrees, a count just under 60. The next
    // step would reach 5.858 degrees, or about 61.5, so from press 169 on the limit of 60 holds.
    for (int n = 1; n <= 168; ++n) {
        press(s, kMore, n);
        ASSERT_NEAR(s.nextAngle, 30.0 - 0.14285 * n, 1e-4) << "press " << n;
        ASSERT_LT(s.nbrReflections, 60.0f) << "press " << n;
    }
    for (int n = 169; n <= 175; ++n) {
        press(s, kMore, n);
        EXPECT_EQ(s.nbrReflections, 60.0f) << "press " << n;
        EXPECT_EQ(s.nextAngle, 6.0f) << "press " << n;
    }
}

// Without frames in between, angle stays at its starting value, so a step has to build on the
// planned values or repeated presses would not add up.
INSTANTIATE_TEST_SUITE_P(HeldKey, ReflectionWalk, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FramesBetween" : "NoFrames"; });

TEST(ReflectionGlide, RandomCountAboveSixtyThenRight)
{
    MirrorState s = atReflections(24);
    s.animateToReflections(94);
    frame(s, 0.0f);
    frame(s, 2.0f);
    ASSERT_FALSE(s.isAnimating);
    ASSERT_FLOAT_EQ(s.nbrReflections, 94.0f);
    // Right otherwise narrows the wedge, but above 60 the limit wins and the angle opens from
    // about 3.83 to 6 degrees.
    s.moreReflections();
    EXPECT_EQ(s.nbrReflections, 60.0f);
    EXPECT_EQ(s.nextAngle, 6.0f);
}

TEST(ReflectionGlide, TwoChangesBetweenTheSameFramesJumpToTheFirstTargetAndGlideOn)
{
    MirrorState s = atReflections(24);
    frame(s, 1.0f);
    // The first change sets nextAngle to its target of 36 degrees at once. The second starts its
    // glide from nextAngle, not from the 15 degrees still on screen, so the next frame jumps to
    // 36.
    s.animateToReflections(10);
    s.animateToReflections(46);
    EXPECT_EQ(s.animFromAngle, 36.0f);
    EXPECT_FLOAT_EQ(s.animToAngle, 7.826087f);
    EXPECT_EQ(s.nbrReflections, 46.0f);

    frame(s, 1.0f);
    EXPECT_EQ(s.angle, 36.0f);
    frame(s, 2.0f);
    // One second into a two-second glide the smoothstep is exactly one half, which gives the mean
    // of the two ends.
    EXPECT_FLOAT_EQ(s.angle, (36.0f + s.animToAngle) / 2);
    frame(s, 2.99f);
    EXPECT_TRUE(s.isAnimating);
    frame(s, 3.0f);
    EXPECT_FALSE(s.isAnimating);
    EXPECT_EQ(s.angle, s.animToAngle);
    EXPECT_FLOAT_EQ(s.nbrReflections, 46.0f);
}

TEST(ReflectionGlide, ChangeWithinAGlideTurnsFromTheLastFrameWithoutAJump)
{
    MirrorState s = atReflections(24);
    frame(s, 0.0f);
    s.animateToReflections(10);
    frame(s, 0.5f);
    const float shown = s.angle;
    EXPECT_FLOAT_EQ(shown, 15.0f + 0.15625f * 21.0f);  // a quarter of the way: smoothstep 0.15625

    s.animateToReflections(46);
    // A frame has run since the first change, so nextAngle is back at the shown angle, and the new
    // glide starts there without a jump.
    EXPECT_EQ(s.animFromAngle, shown);
    frame(s, 0.55f);
    // At 0.05 of 2 seconds the smoothstep is about 0.0018, and of the 10.46 degrees to go that is
    // a turn of about 0.02.
    EXPECT_NEAR(s.angle, shown, 0.05);
    frame(s, 2.49f);
    EXPECT_TRUE(s.isAnimating);
    frame(s, 2.5f);
    EXPECT_FALSE(s.isAnimating);
    EXPECT_FLOAT_EQ(s.angle, 7.826087f);
}

TEST(ReflectionGlide, LeftAndRightDuringAGlideLeaveNoTrace)
{
    MirrorState quiet = atReflections(24);
    // Two equal states get the same glide and the same frames, and one of them also gets steps. A
    // step taken during a glide has to be ignored entirely, or the fields would drift apart.
    MirrorState pressed = quiet;
    quiet.animateToReflections(10);
    pressed.animateToReflections(10);
    pressed.moreReflections();  // before the glide's first frame
    for (int n = 0; n <= 20; ++n) {
        const float time = 0.1f * n;
        frame(quiet, time);
        frame(pressed, time);
        ASSERT_EQ(controlFields(pressed), controlFields(quiet)) << "frame at " << time;
        ASSERT_EQ(pressed.nbrRef, quiet.nbrRef);
        // Leaves before the press below, because a step after the frame that ends the glide would
        // take effect.
        if (!pressed.isAnimating)
            break;
        if (n % 3 == 0)
            pressed.fewerReflections();
        else
            pressed.moreReflections();
    }
    EXPECT_FALSE(pressed.isAnimating);
    EXPECT_EQ(pressed.angle, 36.0f);
    // Once the glide is over, a step does count.
    pressed.moreReflections();
    frame(pressed, 2.1f);
    EXPECT_FLOAT_EQ(pressed.nbrReflections, 10.1f);
}

// The key table needs the whole mirror system, and so a GL context.
class MirrorKeys : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        resetDisplayMode();
        ms = std::make_unique<MirrorSystem>(kWidth, kHeight);
    }
    void TearDown() override
    {
        // The system goes before the base class tears down, so that its destructor still runs with
        // the GL fixture in place.
        ms.reset();
        resetDisplayMode();
        GLTest::TearDown();
    }

    std::unique_ptr<MirrorSystem> ms;
};

TEST_F(MirrorKeys, DigitsGlideToTheirCounts)
{
    const struct {
        int key;
        int count;
        float angle;
    } cases[] = {
        {'1', 10, 36.0f}, {'2', 14, 25.714285f}, {'3', 18, 20.0f}, {'4', 22, 16.363636f},
        {'5', 26, 13.846154f}, {'6', 30, 12.0f}, {'7', 34, 10.588235f}, {'8', 38, 9.473684f},
        {'9', 42, 8.571428f}, {'0', 46, 7.826087f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("key ") + char(c.key));
        // The cases share one system, so the glide left by the previous digit is cleared and the
        // angle put back to 15 before the next key.
        ms->isAnimating = false;
        ms->setAngle(15.0f);
        ms->curTime = 3.5f;
        ms->handleKey(c.key);
        // Digits 1 to 9 give 10 + 4 * (digit - 1), so 3 gives 18. The digit 0 counts as the tenth
        // and gives 46.
        EXPECT_EQ(ms->nbrReflections, float(c.count));
        EXPECT_FLOAT_EQ(ms->animToAngle, c.angle);
        EXPECT_EQ(ms->nextAngle, ms->animToAngle);
        EXPECT_EQ(ms->animFromAngle, 15.0f);
        EXPECT_EQ(ms->animStartTime, 3.5f);
        EXPECT_EQ(ms->animDuration, 2.0f);
        EXPECT_TRUE(ms->isAnimating);
        // The key has only planned the glide. The shown angle waits for the next frame.
        EXPECT_EQ(ms->angle, 15.0f);
    }
}

TEST_F(MirrorKeys, ArrowsStepTheCount)
{
    ms->setAngle(30.0f);
    ms->handleKey(VK_LEFT);
    EXPECT_FLOAT_EQ(ms->nbrReflections, 11.9f);
    // Back to 12 reflections, so that Right is tried from the same point as Left.
    ms->setAngle(30.0f);
    ms->handleKey(VK_RIGHT);
    EXPECT_FLOAT_EQ(ms->nextAngle, 29.857149f);
}

TEST_F(MirrorKeys, TwoDigitsBetweenTheSameFrames)
{
    ms->curTime = 1.0f;
    ms->handleKey('1');
    ms->handleKey('0');
    // No time has passed since the keys, so this frame shows the start of the second glide, which
    // is the target of the first.
    frame(*ms, 1.0f);
    EXPECT_EQ(ms->angle, 36.0f);
    frame(*ms, 3.0f);
    EXPECT_FLOAT_EQ(ms->angle, 7.826087f);
}

TEST_F(MirrorKeys, MTwiceRestoresTheMirrors)
{
    ASSERT_FALSE(ms->isMirrorOff);
    ms->handleKey(VK_M);
    EXPECT_TRUE(ms->isMirrorOff);
    ms->handleKey(VK_M);
    EXPECT_FALSE(ms->isMirrorOff);
}

TEST_F(MirrorKeys, UpDownAndUnlistedKeysLeaveTheCountAlone)
{
    // Mid-glide with mirrors off, so that any change would show.
    ms->curTime = 4.0f;
    ms->handleKey('3');
    // A quarter of the way through the two-second glide, so the start, target and shown angles all
    // differ.
    frame(*ms, 4.5f);
    ms->handleKey(VK_M);
    const auto before = controlFields(*ms);
    // Up and Down act on the scene only; they are among the keys tried here.
    for (int key = 0; key < 256; ++key) {
        const bool isListed = key == VK_LEFT || key == VK_RIGHT || key == VK_M || (key >= VK_0 && key <= VK_9);
        if (isListed)
            continue;
        // No frame runs in this loop, so a changed field can come only from the key just handled.
        ms->handleKey(key);
        ASSERT_EQ(controlFields(*ms), before) << "key " << key;
    }
}

TEST_F(MirrorKeys, UpStartsASwitchNow)
{
    ms->curTime = 3.25f;
    ms->handleKey(VK_UP);
    EXPECT_TRUE(isFadingOut);
    EXPECT_EQ(fadeStartTime, 3.25f);
    EXPECT_FALSE(isAutoSwitch) << "a switch by key leaves none for later";
    EXPECT_TRUE(isFlyThrough) << "the mode flips only once the sprites have faded";
}

TEST_F(MirrorKeys, DownStartsAOneStepSegmentAndRestartsTheSprites)
{
    PatternScene& scene = *ms->scene;
    // The sprites are updated at one time and the key pressed at a later one, so that the birth
    // times below show which of the two the restart used.
    ms->curTime = 7.5f;
    scene.updateSprites();
    // Values that the key has to replace, as a segment already under way would leave them.
    scene.nbrSteps = 9;
    scene.stepCount = 4;
    const bool wasUniform = scene.isUniform;
    ms->curTime = 8.25f;
    ms->handleKey(VK_DOWN);
    EXPECT_EQ(scene.nbrSteps, 1);
    EXPECT_EQ(scene.stepCount, 0);
    EXPECT_NE(scene.isUniform, wasUniform);
    EXPECT_EQ(scene.sizeStart, scene.spriteSize);
    for (int i = 0; i < 10; ++i) {
        const Sprite& s = scene.sprites[i];
        SCOPED_TRACE("sprite " + std::to_string(i));
        // Staggered a tenth of a life apart again, from now.
        EXPECT_EQ(s.life, static_cast<float>(i * 0.1));
        // A life lasts 16 seconds, so the birth time is set back by the part already lived: sprite
        // 3 has life 0.3 and was born at 8.25 - 4.8 = 3.45. For the later sprites this falls
        // before time zero.
        EXPECT_EQ(s.birthTime, static_cast<float>(8.25 - s.life * 16.0));
    }
}

}  // namespace
