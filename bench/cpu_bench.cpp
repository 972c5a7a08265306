// tamberlo-cpu-bench: what the CPU renderer costs a frame, on one core and on
// all, against its floors (a plain fill of the frame's memory; the backdrop
// kernel alone), its scaling from 1 to 8 threads, Highway's kernel against
// the scalar one as the compiler gives it, and the CPU frame against
// llvmpipe's designed frame at the same moments. Google Benchmark's flags
// apply; a summary table follows the usual listing.
#include "bench/bench_clock.h"
#include "bench/counting_allocator.h"
#include "bench/cpu_setups.h"
#include "bench/paired_times.h"
#include "cpu/cpu_renderer.h"
#include "cpu/cpu_textures.h"
#include "cpu/frame_plan.h"
#include "cpu/scalar_kernel.h"
#include "cpu/simd_kernel.h"
#include "cpu/tile_bins.h"
#include "cpu/worker_pool.h"
#include "app/frame_clock.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "platform/offscreen_gl.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The scalar kernel again, built here with AVX2 and FMA allowed at -O3: what
// the compiler alone makes of it on this processor.
void drawRectScalarNative(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                          int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom);

namespace {

// Both sizeTileBins and drawTileWith use this size; the tile numbers of one only fit the
// rectangles of the other while they agree.
constexpr int kTileSize = 64;

// pixels has to stay declared before frame, which takes its data pointer during construction. A
// copied Frame would still point into the pixels of the one it was copied from.
struct Frame {
    std::vector<std::uint32_t> pixels;
    CpuFrame frame;
    Frame(int w, int h) : pixels(static_cast<size_t>(w) * h), frame{pixels.data(), w, h, w} {}
};

// Takes seconds, one entry a frame, and must be called after the loop, when state.iterations() is
// the full count. Times are medians, allocations a mean. For 1920x1080, which is 2073600 pixels,
// 2.0736 ms comes out as 1 ns a pixel.
void setCounters(benchmark::State& state, const std::vector<double>& wall, const std::vector<double>& cpu,
                 double pixels, double allocations)
{
    const double ms = PairedTimes::median(wall) * 1e3;
    state.counters["ms"] = ms;
    state.counters["cpu_ms"] = PairedTimes::median(cpu) * 1e3;
    state.counters["ns_px"] = ms * 1e6 / pixels;
    state.counters["allocs/frame"] = allocations / static_cast<double>(state.iterations());
}

// The whole CPU frame, as the program draws it.
void cpuFrame(benchmark::State& state, Setup s, int width, int height, int threads)
{
    auto ms = playedSystem(s, width, height, false);
    std::unique_ptr<CpuRenderer, void (*)(CpuRenderer*)> r(createCpuRenderer(threads), destroyCpuRenderer);
    Frame f(width, height);
    // The first draw happens outside the loop, so that its one-time costs enter neither the times
    // nor the allocation count.
    drawCpuFrame(*r, *ms, f.frame);  // warmed up for the size
    std::vector<double> wall, cpu;
    double allocations = 0;
    for (auto _ : state) {
        // Moving the animation on is kept out of both the timed span and the allocation count.
        advanceOne(*ms, s);
        const AllocationCount before = countAllocations();
        const double w0 = wallSeconds(), c0 = cpuSeconds();
        drawCpuFrame(*r, *ms, f.frame);
        const double w1 = wallSeconds(), c1 = cpuSeconds();
        // Uses the count of all threads, so that allocations on the renderer's workers are
        // included. The vectors grow only after this reading and so don't show up in it.
        allocations += static_cast<double>(countAllocations().all - before.all);
        state.SetIterationTime(w1 - w0);
        wall.push_back(w1 - w0);
        cpu.push_back(c1 - c0);
    }
    setCounters(state, wall, cpu, static_cast<double>(width) * height, allocations);
    // A thread count of 0 stands for all usable processors, and the table shows the real number.
    state.counters["threads"] = threads > 0 ? threads : usableProcessors();
}

// The floor of any frame: its memory written once, one thread.
void memoryFill(benchmark::State& state, int width, int height)
{
    Frame f(width, height);
    std::uint32_t value = 0xFF000000u;
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const double w0 = wallSeconds(), c0 = cpuSeconds();
        // The value changes each pass, and ClobberMemory makes the compiler treat the pixels as
        // read, so that no fill can be dropped as a dead store.
        std::fill(f.pixels.begin(), f.pixels.end(), ++value);
        benchmark::ClobberMemory();
        const double w1 = wallSeconds(), c1 = cpuSeconds();
        state.SetIterationTime(w1 - w0);
        wall.push_back(w1 - w0);
        cpu.push_back(c1 - c0);
    }
    setCounters(state, wall, cpu, static_cast<double>(width) * height, 0);
}

using Kernel = void (*)(const FramePlan&, const FrameTextures&, const std::uint16_t*, int, CpuFrame&, int, int, int,
                        int);

// A frame's tiles drawn by a kernel of our choosing on a pool of our own:
// with the sprites, or the backdrop alone (no placements at all).
struct TileRun {
    // Borrowed pointers: what they point to must outlive runTasks. As kernelFrame refills plan and
    // bins in place, one TileRun serves all its frames.
    const FramePlan* plan;
    const TileBins* bins;
    const FrameTextures* textures;
    CpuFrame* frame;
    Kernel kernel;
    bool withSprites;
};

// The task given to the pool, with tiles numbered row by row. With 30 columns, tile 481 is column
// 1 of row 16, so left is 64 and top 1024; on a frame 1080 high, bottom is cut from 1088 to 1080.
// The rectangles of different tiles don't overlap, and the shared TileRun is only read.
void drawTileWith(void* context, int tile)
{
    const TileRun& run = *static_cast<const TileRun*>(context);
    const TileBins& b = *run.bins;
    const int left = (tile % b.columns) * kTileSize, top = (tile / b.columns) * kTileSize;
    const int right = std::min(left + kTileSize, run.frame->width), bottom = std::min(top + kTileSize, run.frame->height);
    // The entries of a tile run from first[tile] up to first[tile + 1], so first needs one element
    // more than there are tiles. A count of 0 leaves the kernel the backdrop alone.
    const int first = b.first[tile], count = run.withSprites ? b.first[tile + 1] - first : 0;
    run.kernel(*run.plan, *run.textures, b.entries.data() + first, count, *run.frame, left, top, right, bottom);
}

// Does the planning, binning and drawing itself instead of going through CpuRenderer, so that the
// kernel can be chosen. A target other than 0 restricts Highway's dispatch to that one instruction
// set for the length of the run.
void kernelFrame(benchmark::State& state, Setup s, int width, int height, int threads, Kernel kernel,
                 bool withSprites, std::int64_t target)
{
    // Loaded by the first run and shared by the later ones. A failed load stays null, so those
    // runs are skipped as well.
    static CpuTextures* textures = [] {
        auto* t = new CpuTextures;
        return loadCpuTextures(*t) ? t : nullptr;
    }();
    if (textures == nullptr) {
        state.SkipWithError("no pictures");
        return;
    }
    if (target != 0)
        hwy::SetSupportedTargetsForTest(target);
    auto ms = playedSystem(s, width, height, false);
    auto plan = std::make_unique<FramePlan>();
    TileBins bins;
    WorkerPool pool;
    startWorkerPool(pool, threads);
    Frame f(width, height);
    const FrameTextures t{&textures->picture, &textures->clouds, &textures->logo, &textures->tileReach};
    const TextureSizes sizes{{1024, 1024, 256}, {1024, 256, 32}};
    TileRun run{plan.get(), &bins, &t, &f.frame, kernel, withSprites};
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        advanceOne(*ms, s);
        const double w0 = wallSeconds(), c0 = cpuSeconds();
        // The order matters: the bins are sized before they are filled from the new plan, and the
        // tasks read both. All four steps are timed, so the figure is more than the kernel's own
        // time.
        planFrame(*ms, *ms->scene, isFlyThrough, sizes, *plan);
        sizeTileBins(bins, width, height, kTileSize);
        binPlacements(*plan, bins);
        runTasks(pool, bins.nbrTiles(), drawTileWith, &run);
        const double w1 = wallSeconds(), c1 = cpuSeconds();
        state.SetIterationTime(w1 - w0);
        wall.push_back(w1 - w0);
        cpu.push_back(c1 - c0);
    }
    stopWorkerPool(pool);
    // The restriction is global to the process; left in place, it would also hold for the
    // benchmarks that run afterwards.
    if (target != 0)
        hwy::SetSupportedTargetsForTest(0);
    // Allocations aren't counted in this run; the 0 is just passed in.
    setCounters(state, wall, cpu, static_cast<double>(width) * height, 0);
    state.counters["threads"] = threads > 0 ? threads : usableProcessors();
}

// The designed passes on llvmpipe and the CPU renderer on all cores, each
// drawing the same moment, back to back.
void againstLlvmpipe(benchmark::State& state, Setup s)
{
    const int width = 1920, height = 1080;
    OffscreenGL* gl = createOffscreenGL(width, height);
    if (gl == nullptr) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    {
        auto ms = playedSystem(s, width, height, true);
        std::unique_ptr<CpuRenderer, void (*)(CpuRenderer*)> r(createCpuRenderer(0), destroyCpuRenderer);
        Frame f(width, height);
        for (int i = 0; i < 12; ++i) {  // Mesa compiles what it needs on the first frames
            ms->drawPicture();
            glFinish();
            drawCpuFrame(*r, *ms, f.frame);
        }
        PairedTimes wall, cpu;
        for (auto _ : state) {
            advanceOne(*ms, s);
            const double w0 = wallSeconds(), c0 = cpuSeconds();
            ms->drawPicture();
            // Waits until the drawing is done; otherwise part of llvmpipe's work would fall into
            // the CPU renderer's span.
            glFinish();
            const double w1 = wallSeconds(), c1 = cpuSeconds();
            drawCpuFrame(*r, *ms, f.frame);
            const double w2 = wallSeconds(), c2 = cpuSeconds();
            state.SetIterationTime(w2 - w1);
            // The CPU renderer is the subject and llvmpipe the floor. With w0, w1 and w2 at 0, 30
            // and 40 ms, the pair is 10 and 30 ms.
            wall.add(w2 - w1, w1 - w0);
            cpu.add(c2 - c1, c1 - c0);
        }
        state.counters["ms"] = wall.medianSubject() * 1e3;
        state.counters["cpu_ms"] = cpu.medianSubject() * 1e3;
        state.counters["llvmpipe_ms"] = wall.medianFloor() * 1e3;
        state.counters["llvmpipe_cpu_ms"] = cpu.medianFloor() * 1e3;
        state.counters["x_llvmpipe"] = wall.medianRatio();
        state.counters["cpu_x_llvmpipe"] = cpu.medianRatio();
    }
    destroyOffscreenGL(gl);
}

// Manual time means that only what a benchmark passes to SetIterationTime is reported, so each f
// must call it in every iteration. The fixed iteration count makes each run play the same number
// of frames instead of a number that depends on its speed.
template <typename F, typename... A>
void add(const std::string& name, int frames, F f, A... args)
{
    benchmark::RegisterBenchmark(name.c_str(), f, args...)
        ->UseManualTime()
        ->Iterations(frames)
        ->Unit(benchmark::kMillisecond);
}

std::string sizeName(int w, int h)
{
    return std::to_string(w) + "x" + std::to_string(h);
}

// The counters of each run, one line each.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Prints the usual listing, then keeps a table row for each run that succeeded; aggregates
    // such as means are left out.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                std::string line = "| " + run.run_name.function_name + " |";
                // These nine keys must stay in the order of the header in printSummary. A counter
                // that a run lacks gives an empty cell, so the later columns don't shift.
                for (const char* key : {"ms", "cpu_ms", "ns_px", "threads", "allocs/frame", "llvmpipe_ms",
                                        "llvmpipe_cpu_ms", "x_llvmpipe", "cpu_x_llvmpipe"}) {
                    const auto it = run.counters.find(key);
                    char cell[64];
                    std::snprintf(cell, sizeof cell, " %s |", it == run.counters.end() ? "" : [&] {
                        // Static because the pointer is used after the lambda has returned; the
                        // outer snprintf copies the text at once.
                        static char v[32];
                        std::snprintf(v, sizeof v, "%.3f", it->second.value);
                        return v;
                    }());
                    line += cell;
                }
                lines_.push_back(line);
            }
    }
    void printSummary() const
    {
        std::printf("\n== Summary (CPU renderer on %s)\n\n", simdTargetName());
        std::printf("| Figure | ms | CPU ms | ns a pixel | threads | allocations a frame | llvmpipe ms | "
                    "llvmpipe CPU ms | against llvmpipe | CPU against llvmpipe |\n");
        std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
        for (const std::string& l : lines_)
            std::printf("%s\n", l.c_str());
    }

private:
    std::vector<std::string> lines_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // At 41 ms a step, 48 frames cover 1968 ms of the animation.
    const int frames = 48;
    const int sizes[2][2] = {{1920, 1080}, {3840, 2160}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        add("Floor/fill/" + sizeName(w, h), frames, memoryFill, w, h);
        for (int threads : {1, 0})
            add("Floor/backdrop/" + sizeName(w, h) + "/threads:" + std::to_string(threads), frames, kernelFrame,
                kSetups[1], w, h, threads, Kernel(drawRectSimd), false, std::int64_t{0});
        for (const Setup& s : kSetups)
            for (int threads : {1, 0})
                add("CpuFrame/" + std::string(s.name) + "/" + sizeName(w, h) + "/threads:" + std::to_string(threads),
                    frames, cpuFrame, s, w, h, threads);
    }
    for (int threads : {1, 2, 3, 4, 6, 8})
        add("Scaling/mirrored:24/1920x1080/threads:" + std::to_string(threads), frames, cpuFrame, kSetups[1], 1920,
            1080, threads);
    // One core each: the compiler alone, then Highway on each target this
    // processor has.
    add("Kernel/scalar-O2-baseline/mirrored:24/1920x1080", 12, kernelFrame, kSetups[1], 1920, 1080, 1,
        Kernel(drawRectScalar), true, std::int64_t{0});
    add("Kernel/scalar-O3-avx2/mirrored:24/1920x1080", 12, kernelFrame, kSetups[1], 1920, 1080, 1,
        Kernel(drawRectScalarNative), true, std::int64_t{0});
    // The list is taken while registering, before any run has narrowed the targets.
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets())
        add(std::string("Kernel/highway-") + hwy::TargetName(target) + "/mirrored:24/1920x1080", frames, kernelFrame,
            kSetups[1], 1920, 1080, 1, Kernel(drawRectSimd), true, target);
    for (const Setup& s : kSetups)
        add("AgainstLlvmpipe/" + std::string(s.name) + "/1920x1080", frames, againstLlvmpipe, s);

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The rows exist only once the runs are over.
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
