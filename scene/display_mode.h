#pragma once

// Fly-through or mirrored, and the fade between them. Process-wide: they
// outlive window passes, so a switch under way carries on after F1.
extern bool isFlyThrough;    // true: sprites fly toward the viewer, no mirrors
extern bool isAutoSwitch;    // the one automatic switch is still pending
extern bool isFadingOut;     // first second of a switch
extern bool isFadingIn;      // second second, after the flip
extern float fadeStartTime;  // curTime at which the running phase began

// Back to the values a run starts with: fly-through, the automatic switch
// pending, no fade.
void resetDisplayMode();

// The run starts in the mirrored display instead, with no switch pending.
void startMirrored();

// First step of every sprite update: ends a phase once more than a second
// of it has passed, flipping the mode between the two phases.
void advanceFade(float now);

// Next-to-last step of every sprite update: the opacity a running fade
// leaves of the sprite's own.
float fadeOpacity(float alpha, float now);
