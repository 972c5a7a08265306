/*
 * Checks how sprite size and spin drift in segments. retarget picks the deltas and the step count,
 * driftStep moves both values along a smoothstep, and the step after the last one opens a new
 * segment. That same step either asks for a new reflection count or, once the run is old enough,
 * may start the automatic mode switch. The tests call these methods directly and set ms.curTime by
 * hand; the random choices are seeded by the fixture, so they are checked by ranges and counts.
 */
#include "scene_fixture.h"

#include <cmath>

namespace {

using SceneDrift = SceneTest;

// Runs from 0 to 1 with no slope at either end; the midpoint maps to 0.25 * 2 = 0.5.
double smoothstep(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

TEST_F(SceneDrift, ConstructionStartsAtFifteenDegrees)
{
    MirrorState other;
    // An angle other than 15 shows that the constructor sets it; 360 / 15 then gives the 24
    // reflections.
    other.setAngle(40.0f);
    PatternScene fresh(&other);
    EXPECT_EQ(theScene, &fresh);
    EXPECT_EQ(other.angle, 15.0f);
    EXPECT_EQ(other.nbrRef, 24);
    EXPECT_GE(fresh.nbrSteps, 1);
    EXPECT_LE(fresh.nbrSteps, 11);
    EXPECT_EQ(fresh.stepCount, 0);
    EXPECT_GE(fresh.spriteSize, 0.5f);
    EXPECT_LE(fresh.spriteSize, 2.0f);
    EXPECT_GE(fresh.spriteSpin, 0.0f);
    EXPECT_LE(fresh.spriteSpin, 720.0f);
}

TEST_F(SceneDrift, SegmentLengthFollowsTheSpan)
{
    // The step count stays at 1 for spans up to 1 and reaches 11 at the top. Every call also
    // restarts stepCount, so the cases don't depend on each other.
    const struct {
        float span;
        int nbrSteps;
    } cases[] = {{0.5f, 1}, {1.0f, 1}, {1.6f, 2}, {8.0f, 6}, {16.99f, 11}, {17.0f, 11}};
    for (const auto& c : cases) {
        scene->retarget(c.span);
        EXPECT_EQ(scene->nbrSteps, c.nbrSteps) << "span " << c.span;
        EXPECT_EQ(scene->stepCount, 0);
    }
}

// Re-targets until both parameters move, so the glide is visible in both.
void retargetMoving(PatternScene& scene, float span)
{
    for (int tries = 0; tries < 100; ++tries) {
        scene.retarget(span);
        if (scene.sizeDelta != 0.0f && scene.spinDelta != 0.0f)
            return;
    }
    // FAIL returns from this helper only, which is why it must be void; the calling test goes on.
    FAIL() << "neither parameter moved in 100 segments";
}

TEST_F(SceneDrift, GlidesAlongTheSmoothstepAndLandsOnTheTargets)
{
    for (const float span : {0.5f, 8.0f, 17.0f}) {
        SCOPED_TRACE(span);
        retargetMoving(*scene, span);
        const int n = scene->nbrSteps;
        // Start values and targets are saved now because the step that opens the next segment
        // overwrites them.
        const double size0 = scene->sizeStart, spin0 = scene->spinStart;
        const float sizeTarget = static_cast<float>(size0 + scene->sizeDelta);
        const float spinTarget = static_cast<float>(spin0 + scene->spinDelta);
        for (int k = 1; k <= n; ++k) {
            scene->driftStep();
            // With the 6 steps of span 8, the first step covers about 0.074 of the delta and the
            // third exactly half.
            const double s = smoothstep(static_cast<double>(k) / n);
            EXPECT_NEAR(scene->spriteSize, size0 + s * scene->sizeDelta, 1e-6);
            EXPECT_NEAR(scene->spriteSpin, spin0 + s * scene->spinDelta, 1e-4);
        }
        // The landing is compared exactly, unlike the steps before it, so no rounding error
        // carries over into the next segment.
        EXPECT_EQ(scene->spriteSize, sizeTarget);
        EXPECT_EQ(scene->spriteSpin, spinTarget);
        // The next step opens a new segment from where this one ended.
        scene->driftStep();
        EXPECT_EQ(scene->stepCount, 0);
        EXPECT_EQ(scene->sizeStart, sizeTarget);
        EXPECT_EQ(scene->spriteSize, sizeTarget);
        EXPECT_EQ(scene->spriteSpin, spinTarget);
    }
}

TEST_F(SceneDrift, AMovingParameterChangesBand)
{
    // The starts sit on or beside the band edges, which are not treated alike: size 1.25 counts as
    // the upper band and moves down, while spin 360 counts as the lower band and moves up.
    const struct {
        float size, sizeLow, sizeHigh;
        float spin, spinLow, spinHigh;
    } cases[] = {
        {1.25f, 0.5f, 1.25f, 360.0f, 360.0f, 720.0f},
        {1.2499f, 1.25f, 2.0f, 360.01f, 0.0f, 360.0f},
        {2.0f, 0.5f, 1.25f, 0.0f, 360.0f, 720.0f},
    };
    for (const auto& c : cases) {
        int sizeMoves = 0, spinMoves = 0;
        for (int i = 0; i < 200; ++i) {
            // Set again on each pass so that all 200 draws start from the case's own values.
            scene->spriteSize = c.size;
            scene->spriteSpin = c.spin;
            scene->retarget(1.0f);
            if (scene->sizeDelta != 0.0f) {
                ++sizeMoves;
                const float target = scene->sizeStart + scene->sizeDelta;
                EXPECT_GE(target, c.sizeLow) << "from size " << c.size;
                EXPECT_LE(target, c.sizeHigh) << "from size " << c.size;
            }
            if (scene->spinDelta != 0.0f) {
                ++spinMoves;
                const float target = scene->spinStart + scene->spinDelta;
                EXPECT_GE(target, c.spinLow) << "from spin " << c.spin;
                EXPECT_LE(target, c.spinHigh) << "from spin " << c.spin;
            }
        }
        // Each parameter moves in about half of the segments.
        EXPECT_GT(sizeMoves, 60);
        // About 100 moves of 200 are expected with a spread near 7, so these limits leave more
        // than five spreads on each side.
        EXPECT_LT(sizeMoves, 140);
        EXPECT_GT(spinMoves, 60);
        EXPECT_LT(spinMoves, 140);
    }
}

TEST_F(SceneDrift, EveryRetargetFlipsUniformity)
{
    // The repeated 0.5 shows that the flip does not depend on the span.
    for (const float span : {0.5f, 3.0f, 0.5f, 17.0f}) {
        const bool before = scene->isUniform;
        scene->retarget(span);
        EXPECT_NE(scene->isUniform, before);
    }
}

// Ends the current segment with one drift step at the given time.
void endSegment(PatternScene& scene, MirrorState& ms, float now)
{
    ms.curTime = now;
    // Cleared first, so that a true value afterwards can only come from this step.
    ms.isAnimating = false;
    // A full step count makes driftStep treat the segment as finished, without walking through it.
    scene.stepCount = scene.nbrSteps;
    scene.driftStep();
}

TEST_F(SceneDrift, ASegmentEndEitherChangesTheReflectionsOrStartsTheSwitch)
{
    int changes = 0, switches = 0;
    for (int i = 0; i < 300; ++i) {
        // The automatic switch happens once per run, so each pass needs the display mode as new.
        resetDisplayMode();
        endSegment(*scene, ms, 20.0f);
        const bool changed = ms.isAnimating;
        EXPECT_FALSE(changed && isFadingOut) << "segment end " << i;
        EXPECT_TRUE(changed || isFadingOut) << "segment end " << i;
        changes += changed;
        switches += isFadingOut;
    }
    // One end in ten asks for a new reflection count.
    EXPECT_GT(changes, 10);
    EXPECT_LT(changes, 60);
    EXPECT_GT(switches, 200);
}

TEST_F(SceneDrift, AutomaticSwitchWaitsForMoreThanTenSeconds)
{
    for (int i = 0; i < 50; ++i) {
        endSegment(*scene, ms, 10.0f);
        ASSERT_FALSE(isFadingOut) << "switched at exactly 10 seconds";
    }
    // A segment end may ask for new reflections instead of switching, so several tries are
    // allowed.
    for (int i = 0; i < 50 && !isFadingOut; ++i)
        endSegment(*scene, ms, 10.001f);
    ASSERT_TRUE(isFadingOut);
    EXPECT_FALSE(isAutoSwitch);
    EXPECT_EQ(fadeStartTime, 10.001f);

    // Only one automatic switch per run.
    isFadingOut = false;
    // With isFadingOut cleared by hand, a running fade can't be what blocks a second switch; 30 s
    // is also well past the wait.
    for (int i = 0; i < 50; ++i) {
        endSegment(*scene, ms, 30.0f);
        EXPECT_FALSE(isFadingOut || isFadingIn);
    }
}

}  // namespace
