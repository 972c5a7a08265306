// The parts of a frame that are plain arithmetic, per call: the wedge
// geometry and the update of the ten sprites. No GL is touched.
#include "mirror/mirror_state.h"
#include "mirror/random.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"

#include <benchmark/benchmark.h>

static void setAngleCall(benchmark::State& state)
{
    // Whole and partial wedges, 4 to 94 reflections.
    float angles[64];
    for (int i = 0; i < 64; ++i)
        angles[i] = static_cast<float>(360.0 / (4.0 + i * 90.0 / 63.0));
    MirrorState ms;
    unsigned i = 0;
    for (auto _ : state) {
        ms.setAngle(angles[i++ & 63u]);
        benchmark::DoNotOptimize(ms);
    }
}

static void updateSpritesCall(benchmark::State& state, bool flyThrough)
{
    resetDisplayMode();
    isFlyThrough = flyThrough;
    isAutoSwitch = false;
    seedRandom(77);
    MirrorState ms;
    PatternScene scene(&ms);
    scene.createSprites();
    scene.initSprites();
    // A frame's step of the run per call, so lives end and sprites re-spawn
    // as often as they do on screen.
    long frame = 0;
    for (auto _ : state) {
        // Back to the start every hour of the run, before the float time
        // coarsens.
        if (++frame == 24L * 3600L) {
            frame = 0;
            scene.initSprites();
        }
        ms.curTime = static_cast<float>(frame / 24.0);
        scene.updateSprites();
        benchmark::DoNotOptimize(scene.sprites);
    }
}

void registerPureBenchmarks()
{
    benchmark::RegisterBenchmark("Pure/setAngle", setAngleCall);
    benchmark::RegisterBenchmark("Pure/updateSprites:mirrored", updateSpritesCall, false);
    benchmark::RegisterBenchmark("Pure/updateSprites:fly-through", updateSpritesCall, true);
}
