/*
 * Replays one fixed run of the mirror system and collects its state at set moments. The clock and
 * calendar sources are replaced first, then each frame advances nowMs, delivers the keys that are
 * due, draws, and records a row set if a moment has been reached. The run ends with the last
 * moment, after which the clock, calendar and display mode are reset for whatever runs next in the
 * process.
 */
#include "golden/golden_run.h"

#include "app/frame_clock.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "platform/messages.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"
#include "scene/sprite.h"

#include <cstdint>
#include <ctime>
#include <memory>

namespace {

constexpr std::time_t kCalendar = 300;  // seeds with 300 % 256 = 44
constexpr int kFramesPerSecond = 24;
constexpr int kSide = 32;  // pixels: the picture is not what is compared

// Milliseconds of the run, matching the frequency of 1000; only playGoldenRun moves it.
std::int64_t nowMs = 0;
std::int64_t steppedCounter() { return nowMs; }
std::int64_t steppedFrequency() { return 1000; }
std::time_t fixedCalendar() { return kCalendar; }

struct KeyPress {
    float time;  // pressed just before the first frame at or after it
    int key;
};

// Three Rights and two Lefts, a digit, M off and on, Down, Up twice.
const KeyPress kKeys[] = {
    {14.0f, VK_RIGHT}, {14.0f, VK_RIGHT}, {14.1f, VK_RIGHT}, {15.0f, VK_LEFT}, {15.0f, VK_LEFT},
    {16.0f, '7'},      {19.0f, VK_M},     {20.0f, VK_M},     {21.0f, VK_DOWN}, {23.0f, VK_UP},
    {26.0f, VK_UP},
};

int fadeOf()
{
    return isFadingOut ? 1 : isFadingIn ? 2 : 0;
}

// Rows carry the nominal moment, not the frame's own time. Sprites go in slot order, ten per
// moment, which lets a reader find the sprite as k % 10 and the moment as k / 10.
void record(GoldenRun& run, const MirrorSystem& ms, float moment, bool withSprites)
{
    run.mirror.push_back({moment, ms.angle, ms.nbrRef, ms.isPartial, ms.nbrReflections, ms.isAnimating,
                          ms.animToAngle, ms.isMirrorOff, ms.isMirrored, ms.frameDelay});
    const PatternScene& s = *ms.scene;
    run.scene.push_back({moment, isFlyThrough, isAutoSwitch, fadeOf(), fadeStartTime, s.spriteSize,
                         s.spriteSpin, s.stepCount, s.nbrSteps, s.isUniform, s.sizeDelta, s.spinDelta});
    if (!withSprites)
        return;
    for (int i = 0; i < 10; ++i) {
        const Sprite& p = s.sprites[i];
        run.sprites.push_back(
            {p.tile, p.isTransient, p.scale, p.spin, p.trackY, p.trackZ, p.birthTime, p.life, p.alpha});
    }
}

}  // namespace

// Must ascend: the loop waits for one moment at a time.
const float kGoldenMoments[] = {5.0f, 12.0f, 14.5f, 16.5f, 19.5f, 21.5f, 24.0f,
                                30.0f, 60.0f, 120.0f, 180.0f, 240.0f};
const int kNbrGoldenMoments = sizeof kGoldenMoments / sizeof kGoldenMoments[0];

GoldenRun playGoldenRun()
{
    resetClock();
    setClockSource({steppedCounter, steppedFrequency});
    setCalendarSource(fixedCalendar);
    resetDisplayMode();
    nowMs = 0;

    GoldenRun run;
    auto ms = std::make_unique<MirrorSystem>(kSide, kSide);
    size_t nextKey = 0;
    int nextMoment = 0;
    for (std::int64_t frame = 1; nextMoment < kNbrGoldenMoments; ++frame) {
        // Computed from the frame number so that rounding does not add up: 41, 83, 125, and
        // exactly 1000 at frame 24.
        nowMs = frame * 1000 / kFramesPerSecond;
        // The key at 14.1 s misses frame 338 (14083 ms) and goes in before frame 339 (14125 ms).
        for (; nextKey < sizeof kKeys / sizeof kKeys[0] && kKeys[nextKey].time * 1000.0f <= nowMs; ++nextKey)
            ms->handleKey(kKeys[nextKey].key);
        // A glide toward a new target that no key started: the drift's.
        const float target = ms->animToAngle;
        ms->drawFrame(kDrawMirrored);
        // The target was read after the keys, so only a change made inside drawFrame counts.
        run.randomReflectionChanges += ms->animToAngle != target;
        const float moment = kGoldenMoments[nextMoment];
        if (nowMs >= static_cast<std::int64_t>(moment * 1000.0f)) {
            // With 12 moments, sprites are taken from index 10 on: 180 s and 240 s.
            record(run, *ms, moment, nextMoment >= kNbrGoldenMoments - kSpriteMoments);
            ++nextMoment;
        }
    }
    ms.reset();
    resetClock();
    setCalendarSource(nullptr);
    resetDisplayMode();
    return run;
}
