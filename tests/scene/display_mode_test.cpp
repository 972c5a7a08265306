/*
 * Checks the switch between the fly-through and the mode that allows mirrors: a fade-out, the flip
 * of isFlyThrough, then a fade-in. startModeSwitch records ms.curTime in fadeStartTime, and the
 * tests advance the phases through at(), which sets the clock and updates the sprites. The flags
 * are globals, which the fixture resets before each test.
 */
#include "scene_fixture.h"

#include <cmath>

namespace {

using DisplayMode = SceneTest;

void expectAllSpritesAt(PatternScene& scene, float alpha)
{
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(scene.sprites[i].alpha, alpha) << "sprite " << i;
}

TEST_F(DisplayMode, StartsInFlyThroughWithoutMirrors)
{
    EXPECT_FALSE(scene->mirrorsAllowed());
    isFlyThrough = false;
    EXPECT_TRUE(scene->mirrorsAllowed());
}

TEST_F(DisplayMode, AStartedSwitchIgnoresFurtherStarts)
{
    ms.curTime = 3.0f;
    scene->startModeSwitch();
    EXPECT_TRUE(isFadingOut);
    EXPECT_FALSE(isAutoSwitch);
    EXPECT_EQ(fadeStartTime, 3.0f);

    ms.curTime = 3.5f;
    scene->startModeSwitch();
    EXPECT_TRUE(isFadingOut);
    EXPECT_EQ(fadeStartTime, 3.0f);

    at(4.5f);  // into the fade-in
    ASSERT_TRUE(isFadingIn);
    scene->startModeSwitch();
    EXPECT_TRUE(isFadingIn);
    EXPECT_FALSE(isFadingOut);
    EXPECT_EQ(fadeStartTime, 4.5f);
    EXPECT_FALSE(isFlyThrough);
}

TEST_F(DisplayMode, EachPhaseLastsMoreThanOneSecond)
{
    ms.curTime = 20.0f;
    scene->startModeSwitch();

    at(20.5f);
    EXPECT_TRUE(isFadingOut);
    // Half a second in, half of each sprite's usual sin(life * pi) opacity is left.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(sprite(i).alpha, 0.5 * std::sin(sprite(i).life * 3.14159f), 1e-6);

    at(21.0f);  // exactly one second: still fading out, the sprites at 0
    EXPECT_TRUE(isFadingOut);
    EXPECT_TRUE(isFlyThrough);
    expectAllSpritesAt(*scene, 0.0f);

    at(21.001f);  // the flip, in the first update past the second
    EXPECT_FALSE(isFadingOut);
    EXPECT_TRUE(isFadingIn);
    EXPECT_FALSE(isFlyThrough);
    EXPECT_EQ(fadeStartTime, 21.001f);
    expectAllSpritesAt(*scene, 0.0f);

    // Adding 1 to 21.001f is exact in this range, so precisely one second has passed and the
    // fade-in still holds.
    at(22.001f);
    EXPECT_TRUE(isFadingIn);
    at(22.002f);
    EXPECT_FALSE(isFadingIn);
    EXPECT_FALSE(isFadingOut);
    EXPECT_FALSE(isFlyThrough);
}

TEST_F(DisplayMode, UpAlternatesTheModes)
{
    float now = 30.0f;
    for (const bool expectFlyThrough : {false, true, false}) {
        ms.curTime = now;
        scene->startModeSwitch();
        // One update passes only one phase: from 30, the flip comes at 31.01 and restarts the fade
        // clock, so the fade-in needs the update at 32.02 to end.
        at(now + 1.01f);
        at(now + 2.02f);
        EXPECT_EQ(isFlyThrough, expectFlyThrough);
        EXPECT_FALSE(isFadingOut || isFadingIn);
        now += 5.0f;
    }
}

TEST_F(DisplayMode, ASwitchCarriesOnInARebuiltScene)
{
    ms.curTime = 20.0f;
    scene->startModeSwitch();
    at(20.5f);
    // F1: a new mirror system and scene, on the same time line.
    scene.reset();
    MirrorState rebuilt;
    rebuilt.curTime = 20.6f;
    PatternScene next(&rebuilt);
    next.createSprites();
    next.initSprites();
    // This is 1.1 s after the switch began but only 0.5 s after the rebuild, so the flip shows
    // that the old start time was kept.
    rebuilt.curTime = 21.1f;
    next.updateSprites();
    EXPECT_TRUE(isFadingIn);
    EXPECT_FALSE(isFlyThrough);
}

}  // namespace
