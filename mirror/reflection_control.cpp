/*
 * Turns a wanted number of mirror reflections into an angle, 360 degrees divided by the count. An
 * animated change stores a start and a target angle, and later calls of advanceAnimation ease
 * nextAngle between them, while the stepping methods write nextAngle directly. Holding a count
 * ends the animation first, since advanceAnimation would otherwise overwrite the held angle.
 */
#include "mirror/mirror_state.h"
#include "mirror/random.h"

static constexpr float kAnimationLength = 2.0f;
static constexpr float kAngleStep = 0.14285f;
static constexpr float kCountStep = 0.1f;
static constexpr float kStepBoundary = 12.0f;
static constexpr float kLowestCount = 4.0f;
static constexpr float kHighestCount = 60.0f;
static constexpr float kWideSetThreshold = 24.0f;

void MirrorState::animateToReflections(int count)
{
    // Read before nextAngle is overwritten below, so a target given in mid-animation starts from
    // the angle reached so far.
    animFromAngle = nextAngle;
    nbrReflections = static_cast<float>(count);
    nextAngle = animToAngle = static_cast<float>(360.0 / count);
    animStartTime = curTime;
    animDuration = kAnimationLength;
    isAnimating = true;
}

void MirrorState::holdReflections(int count)
{
    isCountHeld = true;
    isAnimating = false;
    nextAngle = static_cast<float>(360.0 / count);
    setAngle(nextAngle);
}

void MirrorState::pickRandomReflections()
{
    const double u1 = frand();
    const double u2 = frand();
    int count;
    // One time in four, and only below 24 reflections, the count is 10 to 94 in steps of 4;
    // otherwise it is 10 to 24 in steps of 2.
    if (static_cast<int>(u1 * 4) == 0 && nbrReflections < kWideSetThreshold)
        count = 10 + 4 * static_cast<int>(22 * u2);
    else
        count = 10 + 2 * static_cast<int>(8 * u2);
    animateToReflections(count);
}

void MirrorState::toggleMirrors()
{
    isMirrorOff = !isMirrorOff;
}

void MirrorState::fewerReflections()
{
    // Above 12 the angle grows by a fixed step, so 24 reflections go from 15 to 15.14285 degrees,
    // about 23.77; from 12 down the count itself falls.
    if (nbrReflections > kStepBoundary) {
        nextAngle = nextAngle + kAngleStep;
        const double quotient = 360.0 / nextAngle;
        nbrReflections = static_cast<float>(quotient);
        if (quotient < kStepBoundary) {
            nbrReflections = kStepBoundary;
            nextAngle = 30.0f;
        }
        return;
    }
    nbrReflections = nbrReflections - kCountStep;
    if (nbrReflections < kLowestCount)
        nbrReflections = kLowestCount;
    nextAngle = static_cast<float>(360.0 / nbrReflections);
}

void MirrorState::moreReflections()
{
    if (nbrReflections < kStepBoundary) {
        nbrReflections = nbrReflections + kCountStep;
        if (nbrReflections > kStepBoundary)
            nbrReflections = kStepBoundary;
        nextAngle = static_cast<float>(360.0 / nbrReflections);
        return;
    }
    // Exactly 12 also lands here: 30 degrees becomes 29.85715, about 12.06 reflections.
    nextAngle = nextAngle - kAngleStep;
    nbrReflections = static_cast<float>(360.0 / nextAngle);
    if (nbrReflections > kHighestCount) {
        nbrReflections = kHighestCount;
        nextAngle = 6.0f;
    }
}

void MirrorState::advanceAnimation()
{
    if (!isAnimating)
        return;
    const double d = (static_cast<double>(curTime) - animStartTime) / animDuration;
    if (d < 1.0) {
        // Smoothstep, slow at both ends: at d = 0.25, s is 0.15625, so a move from 36 to 15
        // degrees stands at 32.71875.
        const double s = d * d * (3.0 - 2.0 * d);
        nextAngle = static_cast<float>(animFromAngle + s * (static_cast<double>(animToAngle) - animFromAngle));
    } else {
        isAnimating = false;
        nextAngle = animToAngle;
    }
}
