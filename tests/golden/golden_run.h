#pragma once

#include <vector>

// A whole run of the kaleidoscope replayed from a fixed calendar time: four
// minutes of frames at 24 a second on a stepped clock, with a few key
// presses, and the state of the mirror system, the scene and the sprites
// taken at fixed moments. Needs a current GL context.

struct MirrorRow {
    float time;
    float angle;
    int nbrRef;
    bool isPartial;
    float nbrReflections;
    bool isAnimating;
    float animToAngle;
    bool isMirrorOff;
    bool isMirrored;
    int frameDelay;
};

struct SceneRow {
    float time;
    bool isFlyThrough;
    bool isAutoSwitch;
    int fade;  // 0 none, 1 fading out, 2 fading in
    float fadeStartTime;
    float spriteSize;
    float spriteSpin;
    int stepCount;
    int nbrSteps;
    bool isUniform;
    float sizeDelta;
    float spinDelta;
};

struct SpriteRow {
    int tile;
    int isTransient;
    float scale;
    float spin;
    float trackY;
    float trackZ;
    float birthTime;
    float life;
    float alpha;
};

struct GoldenRun {
    std::vector<MirrorRow> mirror;    // one row per moment
    std::vector<SceneRow> scene;      // one row per moment
    std::vector<SpriteRow> sprites;   // ten rows per moment of kSpriteMoments
    int randomReflectionChanges = 0;  // glides that no key started
};

// The moments, in seconds of the run; sprites are taken at the last two.
extern const float kGoldenMoments[];
extern const int kNbrGoldenMoments;
constexpr int kSpriteMoments = 2;

GoldenRun playGoldenRun();
