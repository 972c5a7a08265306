// A frame at 1920 x 1080 against its floor, the backdrop alone, drawn right
// after it at the same moment of the run: the two share every disturbance
// of a busy machine, so their ratio holds even when the times wander.
#include "bench/bench_notes.h"
#include "bench/bench_scene.h"
#include "bench/counting_allocator.h"
#include "bench/paired_times.h"
#include "mirror/mirror_system.h"

#include <benchmark/benchmark.h>

#include <string>

// Draws a stepped run of mirror-system frames under Google Benchmark and reports their time and
// allocations beside those of the backdrop. registerFrameBenchmarks registers one benchmark per
// setup; when the library runs it, frameAgainstFloor builds a mirror system of its own, collects a
// pair of times per iteration and turns them into counters after the loop.
static void frameAgainstFloor(benchmark::State& state, FrameSetup setup, std::string name)
{
    MirrorSystem* ms = makeBenchMirrorSystem(setup);
    PairedTimes wall, cpu;
    std::uint64_t allocations = 0, ownAllocations = 0, floorAllocations = 0;
    for (auto _ : state) {
        // One step serves both draws, so the frame and its floor show the same moment.
        stepClock(kFrameStepMs);
        const AllocationCount before = countAllocations();
        const double w0 = wallSeconds(), c0 = cpuSeconds();
        drawMeasuredFrame(*ms, setup);
        const double w1 = wallSeconds(), c1 = cpuSeconds();
        const AllocationCount after = countAllocations();
        drawBackdropFrame(*ms);
        const double w2 = wallSeconds(), c2 = cpuSeconds();
        floorAllocations += countAllocations().all - after.all;
        // UseManualTime makes the library report this value, which leaves the floor's draw out of
        // the benchmark's own time.
        state.SetIterationTime(w1 - w0);
        wall.add(w1 - w0, w2 - w1);
        cpu.add(c1 - c0, c2 - c1);
        allocations += after.all - before.all;
        ownAllocations += after.ours - before.ours;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ms"] = wall.medianSubject() * 1e3;
    state.counters["floor_ms"] = wall.medianFloor() * 1e3;
    // The median of the ratios, not the ratio of the medians: pairs 2/1, 9/3 and 4/4 give 2, where
    // the medians would give 4/3.
    state.counters["x_floor"] = wall.medianRatio();
    state.counters["cpu_ms"] = cpu.medianSubject() * 1e3;
    state.counters["floor_cpu_ms"] = cpu.medianFloor() * 1e3;
    state.counters["cpu_x_floor"] = cpu.medianRatio();
    state.counters["allocs/frame"] = allocations / frames;
    state.counters["own_allocs/frame"] = ownAllocations / frames;
    state.counters["floor_allocs/frame"] = floorAllocations / frames;
    state.counters["wedges"] = setup.isFlyThrough ? 1 : ms->nbrRef;

    // Who allocates, if anyone does: a few more frames with callers noted.
    if (allocations > 0) {
        // Runs after the counters are set, so noting callers alters no reported figure.
        startAttribution();
        for (int i = 0; i < 24; ++i) {
            stepClock(kFrameStepMs);
            drawMeasuredFrame(*ms, setup);
        }
        stopAttribution();
        addBenchNote(describeAllocationCallers(name + ", 24 frames"));
    }
    delete ms;
}

void registerFrameBenchmarks(int frames)
{
    const FrameSetup setups[] = {{false, 4}, {false, 24}, {false, 94}, {true, 0}, {false, 24, true}};
    for (const FrameSetup& setup : setups) {
        std::string name =
            setup.isFlyThrough ? "Frame/fly-through" : "Frame/mirrored:" + std::to_string(setup.reflections);
        // Keeps the two setups of 24 reflections apart by name.
        if (setup.isInfoShown)
            name += "+overlay";
        // A fixed iteration count gives every setup the same length of run.
        benchmark::RegisterBenchmark(name.c_str(), frameAgainstFloor, setup, name)
            ->UseManualTime()
            ->Iterations(frames)
            ->Unit(benchmark::kMillisecond);
    }
}
