// tamberlo-bench: what a frame, a start, a snapshot and the pure parts cost
// on Mesa's software GL at 1920 x 1080, offscreen, each against a floor
// measured in the same run. Google Benchmark's own flags apply; after the
// usual listing comes a summary of every figure with its ratio.
#include "bench/bench_notes.h"
#include "bench/bench_scene.h"
#include "platform/offscreen_gl.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

void registerFrameBenchmarks(int frames);
void registerStartUpBenchmarks(int iterations);
void registerSnapshotBenchmarks(int iterations);
void registerPureBenchmarks();

// Kept in the order added and printed below the summary table; a note added after printSummary has
// run is not shown.
static std::vector<std::string> notes;

void addBenchNote(const std::string& note)
{
    notes.push_back(note);
}

const std::vector<std::string>& benchNotes()
{
    return notes;
}

namespace {

// One figure: the median over repetitions of its time and counters.
struct Figure {
    // Printed for figures without a floor; the Frame, StartUp and Snapshot rows take their times
    // from the counters instead.
    double time = 0.0;  // in the benchmark's unit
    const char* unit = "";
    std::map<std::string, double> counters;
};

// Passes each batch of runs on to the usual console listing and keeps one Figure for each function
// name, from which printSummary makes its table. With repetitions the median ends up as the
// figure, without them the single run does.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A failed run has no usable figures, so a benchmark whose runs all fail gets no row.
            if (run.error_occurred)
                continue;
            // The function name leaves out arguments and repetition suffixes, so repetitions and
            // their median share a key. Benchmarks that differ just in their arguments would share
            // one too, and need distinct names to get separate rows.
            const std::string name = run.run_name.function_name;
            const bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // The other aggregates, such as mean and standard deviation, are listed but not
            // summarised.
            if (run.run_type == Run::RT_Aggregate && !isMedian)
                continue;
            // Repetitions of 10, 12 and 17 ms overwrite each other and leave 17, until the median,
            // 12, replaces it. From then on the name is in medians_ and a single run can no longer
            // displace it.
            if (isMedian)
                medians_.insert(name);
            else if (medians_.count(name) != 0)
                continue;
            Figure& f = figures_[name];
            // This is the time of one iteration in the run's own unit, which is why the unit is
            // stored beside it.
            f.time = run.GetAdjustedRealTime();
            f.unit = benchmark::GetTimeUnitString(run.time_unit);
            f.counters.clear();
            for (const auto& [key, counter] : run.counters)
                f.counters[key] = counter.value;
            // The map sorts by name, so the order of first appearance is kept separately for the
            // table.
            if (std::find(order_.begin(), order_.end(), name) == order_.end())
                order_.push_back(name);
        }
    }

    void printSummary() const
    {
        std::printf("\n== Summary (1920 x 1080, Mesa software GL, offscreen)\n\n");
        std::printf("| Figure | Measured | Floor | Ratio | Notes |\n|---|---|---|---|---|\n");
        for (const std::string& name : order_) {
            const Figure& f = figures_.at(name);
            // A counter that a benchmark did not set reads as -1, so a gap shows up in the table
            // instead of stopping the summary.
            const auto counter = [&f](const char* key) {
                const auto it = f.counters.find(key);
                return it != f.counters.end() ? it->second : -1.0;
            };
            const double ms = counter("ms"), floor = counter("floor_ms"), ratio = counter("x_floor");
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // prefix test.
            if (name.rfind("Frame/", 0) == 0) {
                std::printf("| %s | %.2f ms | %.2f ms | %.2fx | %g wedges; CPU %.1f ms, floor %.1f ms (%.2fx); "
                            "allocations a frame: %.2f from our code, %.1f in all (floor %.1f) |\n",
                            name.c_str(), ms, floor, ratio, counter("wedges"), counter("cpu_ms"),
                            counter("floor_cpu_ms"), counter("cpu_x_floor"), counter("own_allocs/frame"),
                            counter("allocs/frame"), counter("floor_allocs/frame"));
            } else if (name.rfind("StartUp/", 0) == 0) {
                std::printf("| %s | %.1f ms | %.1f ms | %.2fx | |\n", name.c_str(), ms, floor, ratio);
            } else if (name.rfind("Snapshot/", 0) == 0) {
                std::printf("| %s | %.1f ms | %.1f ms | %.2fx | in the frame loop %.1f ms (the rest on the "
                            "writer's thread); read-back alone %.1f ms; against read-back plus encoding %.2fx; "
                            "file %.2f MB |\n",
                            name.c_str(), ms, floor, ratio, counter("in_frame_loop_ms"), counter("readback_ms"),
                            counter("x_floor_with_readback"), counter("file_MB"));
            } else {
                std::printf("| %s | %.1f %s a call | | | |\n", name.c_str(), f.time, f.unit);
            }
        }
        for (const std::string& note : benchNotes())
            std::printf("\n%s\n", note.c_str());
    }

private:
    std::map<std::string, Figure> figures_;
    std::vector<std::string> order_;
    std::set<std::string> medians_;
};

// Snapshots land in a directory of their own, gone at the end.
struct ScratchDirectory {
    // Stays empty when the directory could not be made or entered, which is how main learns of the
    // failure.
    std::string path;
    ScratchDirectory()
    {
        // mkdtemp writes the real name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tamberlo-bench-XXXXXX";
        // The process moves into the directory, so files written under relative names land there.
        if (mkdtemp(pattern) != nullptr && chdir(pattern) == 0)
            path = pattern;
    }
    ~ScratchDirectory()
    {
        // The process steps out before removing its working directory. rmdir takes an empty
        // directory only, so the snapshot files must be gone by then.
        if (!path.empty() && chdir("/") == 0)
            rmdir(path.c_str());
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // Initialize takes the flags it knows out of argv, so an argument still left is a mistake and
    // ends the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    OffscreenGL* gl = createOffscreenGL(kBenchWidth, kBenchHeight);
    if (gl == nullptr)
        return 1;
    // Shows which renderer was really measured, since the summary's heading is fixed text.
    std::printf("GL: %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // Being local to main, the directory outlasts the benchmarks and is removed on return.
    ScratchDirectory scratch;
    if (scratch.path.empty()) {
        std::fprintf(stderr, "tamberlo-bench: no scratch directory for the snapshots\n");
        return 1;
    }
    useSteppedClock();
    // Registration has to come before RunSpecifiedBenchmarks, which runs what is registered by
    // then.
    registerFrameBenchmarks(120);
    registerStartUpBenchmarks(40);
    registerSnapshotBenchmarks(15);
    registerPureBenchmarks();

    SummaryReporter reporter;
    // A reporter passed here takes the place of the default one, so the normal listing appears
    // because ReportRuns calls its base class.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    destroyOffscreenGL(gl);
    return 0;
}
