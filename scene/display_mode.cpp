/*
 * Switches between fly-through and mirrored display behind a fade of two phases. A request only
 * sets the flags and the start time; advanceFade later flips the mode between the phases, and
 * fadeOpacity turns the time since the same start into an opacity.
 */
#include "scene/display_mode.h"

#include "mirror/mirror_state.h"
#include "scene/pattern_scene.h"

static constexpr bool kStartsFlyThrough = true;
static constexpr bool kStartsAutoSwitch = true;

bool isFlyThrough = kStartsFlyThrough;
bool isAutoSwitch = kStartsAutoSwitch;
bool isFadingOut = false;
bool isFadingIn = false;
float fadeStartTime = 0.0f;

void resetDisplayMode()
{
    isFlyThrough = kStartsFlyThrough;
    isAutoSwitch = kStartsAutoSwitch;
    isFadingOut = false;
    isFadingIn = false;
    fadeStartTime = 0.0f;
}

void startMirrored()
{
    resetDisplayMode();
    isFlyThrough = false;
    isAutoSwitch = false;
}

static constexpr double kFadeLength = 1.0;

void PatternScene::startModeSwitch()
{
    if (isFadingOut || isFadingIn)
        return;
    isFadingOut = true;
    fadeStartTime = ms->curTime;
    // Any switch that begins uses up the automatic one.
    isAutoSwitch = false;
}

bool PatternScene::mirrorsAllowed() const
{
    return !isFlyThrough;
}

void advanceFade(float now)
{
    if (!isFadingOut && !isFadingIn)
        return;
    const double elapsed = static_cast<double>(now) - fadeStartTime;
    if (elapsed <= kFadeLength)
        return;
    if (isFadingOut) {
        // The sprites are invisible now: the moment to change how they move.
        isFadingOut = false;
        isFlyThrough = !isFlyThrough;
        isFadingIn = true;
        fadeStartTime = now;
    } else {
        isFadingIn = false;
    }
}

float fadeOpacity(float alpha, float now)
{
    // A quarter of a second in, an alpha of 0.8 becomes 0.6 fading out and 0.2 fading in.
    // advanceFade must have run with the same time, or an elapsed time above 1 would give a
    // negative opacity or one above alpha.
    const double elapsed = static_cast<double>(now) - fadeStartTime;
    if (isFadingOut)
        return static_cast<float>(alpha * (1.0 - elapsed));
    if (isFadingIn)
        return static_cast<float>(alpha * elapsed);
    return alpha;
}
