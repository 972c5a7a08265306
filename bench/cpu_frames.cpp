// tamberlo-cpu-frames: the CPU renderer's whole frame, as the program draws
// it, at 1920 x 1080 on one thread and on the pool, in the four setups of
// tamberlo-cpu-bench. Nothing in it is Linux's own, so that the Windows
// build runs the very same measurement under Wine (scripts/windows-bench.sh)
// and the two can be set side by side: Highway's dispatch, the worker pool
// and the kernels, each built by its own compiler for its own system.
#include "bench/bench_clock.h"
#include "bench/cpu_setups.h"
#include "bench/paired_times.h"
#include "cpu/cpu_renderer.h"
#include "cpu/simd_kernel.h"
#include "cpu/worker_pool.h"
#include "mirror/mirror_system.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void cpuFrame(benchmark::State& state, Setup s, int width, int height, int threads)
{
    auto ms = playedSystem(s, width, height, false);
    std::unique_ptr<CpuRenderer, void (*)(CpuRenderer*)> r(createCpuRenderer(threads), destroyCpuRenderer);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    CpuFrame frame{pixels.data(), width, height, width};
    drawCpuFrame(*r, *ms, frame);  // warmed up for the size
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        advanceOne(*ms, s);
        const double w0 = wallSeconds(), c0 = cpuSeconds();
        drawCpuFrame(*r, *ms, frame);
        const double w1 = wallSeconds(), c1 = cpuSeconds();
        state.SetIterationTime(w1 - w0);
        wall.push_back(w1 - w0);
        cpu.push_back(c1 - c0);
    }
    state.counters["ms"] = PairedTimes::median(wall) * 1e3;
    // Windows counts a process's CPU in ticks of 10 to 16 ms: per frame
    // only the mean over the run means anything there.
    double cpuTotal = 0.0;
    for (double c : cpu)
        cpuTotal += c;
    state.counters["cpu_ms"] = cpu.empty() ? 0.0 : cpuTotal / static_cast<double>(cpu.size()) * 1e3;
    state.counters["threads"] = threads > 0 ? threads : usableProcessors();
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("simd", simdTargetName());
    for (const Setup& s : kSetups)
        for (int threads : {1, 0})
            benchmark::RegisterBenchmark(
                ("CpuFrame/" + std::string(s.name) + "/1920x1080/threads:" + std::to_string(threads)).c_str(),
                cpuFrame, s, 1920, 1080, threads)
                ->UseManualTime()
                ->Iterations(96)
                ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
