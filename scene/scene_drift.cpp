#include "scene/pattern_scene.h"

#include "mirror/mirror_state.h"
#include "mirror/random.h"
#include "scene/display_mode.h"

#include <cmath>

static constexpr double kSizeBandSplit = 1.25;
static constexpr double kSpinBandSplit = 360.0;
static constexpr float kAutoSwitchTime = 10.0f;

void PatternScene::retarget(float span)
{
    nbrSteps = 1 - static_cast<int>(span * 10.0 * -0.0625);
    stepCount = 0;
    isUniform = !isUniform;

    // A moving parameter goes to the band it is not in now.
    sizeStart = spriteSize;
    if (frand() < 0.5) {
        double target = 0.5 + 0.75 * frand();
        if (spriteSize < kSizeBandSplit)
            target += 0.75;
        sizeDelta = static_cast<float>(target - sizeStart);
    } else {
        sizeDelta = 0.0f;
    }

    spinStart = spriteSpin;
    if (frand() < 0.5) {
        double target = 360.0 * frand();
        if (spriteSpin <= kSpinBandSplit)
            target += 360.0;
        spinDelta = static_cast<float>(target - spinStart);
    } else {
        spinDelta = 0.0f;
    }
}

void PatternScene::driftStep()
{
    stepCount = stepCount + 1;
    if (stepCount > nbrSteps) {
        retarget(static_cast<float>(1.0 + 16.0 * frand()));
        // One change per segment end: a new reflection count glides in on
        // its own, so the mode switch waits for a later end.
        // A held count takes the draw all the same, so that the rest of the
        // run's draws stay as they would be.
        if (frand() < 0.1 && !ms->isCountHeld)
            ms->pickRandomReflections();
        else if (isAutoSwitch && ms->curTime > kAutoSwitchTime)
            startModeSwitch();
    }
    // Also right after a re-target, at t = 0: the parameters never jump.
    const double t = static_cast<double>(stepCount) / nbrSteps;
    const double s = t * t * (3.0 - 2.0 * t);
    spriteSize = static_cast<float>(sizeStart + s * sizeDelta);
    spriteSpin = static_cast<float>(spinStart + s * spinDelta);
}
