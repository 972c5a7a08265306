#pragma once

#include "mirror/vec3.h"

// The camera: on the z axis this far out, looking at the origin.
constexpr double kEyeDistance = 5.5;

// Everything of the kaleidoscope that is plain numbers: wedge geometry,
// reflection count and its glides, frame clock, viewport. No GL here, so the
// geometry, the keys and the clock can be exercised without a context.
struct MirrorState {
    float angle = 0.0f;             // wedge angle in degrees now in force
    int nbrRef = 0;                 // wedges drawn per frame
    Vec3 edgeStart;                 // radius 4, straight below the centre
    Vec3 edgeEnd;                   // radius 4, at angle + 270 degrees
    float edgeLength = 0.0f;        // chord between the two edge points
    double startPlane[4] = {};
    double endPlane[4] = {};
    double partialStartPlane[4] = {};  // valid only while isPartial
    double partialEndPlane[4] = {};
    bool isPartial = false;         // the last wedge is narrower than angle
    int viewWidth = 0;
    int viewHeight = 0;
    bool isMirrored = false;        // decided afresh at the start of each frame
    float fps = 50.0f;
    bool isRateMeasured = false;    // fps holds a measurement, not the start value
    float curTime = 0.0f;           // the scene's seconds since the run's clock origin
    float wallTime = 0.0f;          // the clock's own seconds, whatever the speed
    float animStartTime = 0.0f;
    float animDuration = 0.0f;
    float animFromAngle = 0.0f;
    float animToAngle = 0.0f;
    bool isAnimating = false;
    float lastFpsTime = 0.0f;       // wallTime at the latest rate measurement
    int frameCount = 0;
    int targetFps = 24;
    int frameDelay = 37;            // milliseconds of sleep after each frame
    bool isMirrorOff = false;       // the M key's switch
    float nextAngle = 0.0f;         // what the next frame hands to setAngle
    float nbrReflections = 0.0f;    // 360 / angle as a real number
    bool isCountHeld = false;       // no random count changes; keys still act

    // Wedge geometry for an angle in degrees; pure computation.
    void setAngle(float a);

    // One frame's step of a running glide toward animToAngle.
    void advanceAnimation();

    // Reflection-count changes by chance and by key.
    void animateToReflections(int count);
    // This count from now on, with no glide and no random changes after.
    void holdReflections(int count);
    void pickRandomReflections();
    void toggleMirrors();
    void fewerReflections();
    void moreReflections();
};
