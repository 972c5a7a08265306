// tamberlo-pacing: the real program, window, pump, swap, sleep and frame
// clock, run for a while on the display it is given (Xvfb at 1920 x 1080 in
// scripts/bench.sh), to see what rate the frame clock settles on and what
// CPU the run costs. The only thing it steers is the reflection count,
// held at the count asked for: 94 is reached by chance alone, so it has to
// be set, and it is set where a key's change would take effect, at the
// clock reading of each frame (the clock is the run's own, the platform's
// counter). With --as-shipped nothing is held and the run starts in
// fly-through as the program does.
#include "bench/bench_clock.h"
#include "bench/x_server_cpu.h"
#include "app/app_window.h"
#include "app/application.h"
#include "app/frame_clock.h"
#include "app/run_options.h"
#include "app/window_proc.h"
#include "mirror/mirror_system.h"
#include "platform/window.h"
#include "scene/display_mode.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Measurement {
    double at;        // seconds since the first frame
    float fps;        // what the frame clock found
    int frameDelay;   // the sleep it chose from then on
};

int heldReflections = 24;
double runSeconds = 30.0;

std::int64_t firstFrame = -1;
std::int64_t frequency = 1;
float lastMeasuredAt = -1.0f;
bool isQuitting = false;
std::vector<double> frameTimes;
std::vector<Measurement> measurements;
double cpuAtStart = 0.0, cpuAtEnd = 0.0, wallAtEnd = 0.0;
double serverCpuAtStart = 0.0, serverCpuAtEnd = 0.0;
int serverPid = 0;

// Read once by every frame's updateClock, and by startClock while the
// mirror system is being built (no frame yet then).
std::int64_t pacedCounter()
{
    const std::int64_t now = platformCounter();
    MirrorSystem* ms = gAppWindow != nullptr ? gAppWindow->ms : nullptr;
    if (ms == nullptr || isQuitting)
        return now;
    if (firstFrame < 0) {
        firstFrame = now;
        frequency = platformCounterFrequency();
        cpuAtStart = cpuSeconds();
        serverCpuAtStart = xServerCpu(serverPid);
    }
    const double at = static_cast<double>(now - firstFrame) / frequency;
    frameTimes.push_back(at);
    // The previous frame's measurement, if it took one.
    if (ms->lastFpsTime != lastMeasuredAt && frameTimes.size() > 1) {
        if (lastMeasuredAt >= 0.0f)
            measurements.push_back({frameTimes[frameTimes.size() - 2], ms->fps, ms->frameDelay});
        lastMeasuredAt = ms->lastFpsTime;
    }
    if (heldReflections > 0) {
        ms->isAnimating = false;
        ms->nextAngle = static_cast<float>(360.0 / heldReflections);
    }
    if (at >= runSeconds) {
        isQuitting = true;
        cpuAtEnd = cpuSeconds();
        serverCpuAtEnd = xServerCpu(serverPid);
        wallAtEnd = at;
        requestQuit(*gAppWindow);
    }
    return now;
}

// The rate the clock settled on: the first measurement from which every
// later one stays within 1 frame a second of it.
void report()
{
    std::printf("aim: %d fps\n", gRunOptions.targetFps);
    std::printf("measurements (second, rate found, sleep chosen):");
    for (std::size_t i = 0; i < measurements.size(); ++i)
        std::printf("%s %.0f:%.2f/%d", i % 6 == 0 ? "\n " : "", measurements[i].at, measurements[i].fps,
                    measurements[i].frameDelay);
    std::printf("\n");
    std::size_t settle = measurements.size();
    for (std::size_t i = 0; i < measurements.size(); ++i) {
        bool holds = true;
        for (std::size_t j = i; j < measurements.size() && holds; ++j)
            holds = std::fabs(measurements[j].fps - measurements[i].fps) <= 1.0f;
        if (holds) {
            settle = i;
            break;
        }
    }
    const double seconds = wallAtEnd;
    const double cpu = (cpuAtEnd - cpuAtStart) / seconds;
    const double server = (serverCpuAtEnd - serverCpuAtStart) / seconds;
    char serverLine[64] = "";
    if (serverPid != 0)
        std::snprintf(serverLine, sizeof serverLine, " (X server %.2f s a second)", server);
    const std::string serverText = serverLine;
    // Frames actually drawn a second over the settled part of the run.
    double drawnRate = 0.0, lowest = 1e9, highest = 0.0, sum = 0.0;
    if (settle < measurements.size()) {
        const double from = measurements[settle].at;
        const auto begin = std::lower_bound(frameTimes.begin(), frameTimes.end(), from);
        const double span = frameTimes.back() - *begin;
        if (span > 0.0)
            drawnRate = static_cast<double>(frameTimes.end() - begin - 1) / span;
        for (std::size_t j = settle; j < measurements.size(); ++j) {
            lowest = std::min<double>(lowest, measurements[j].fps);
            highest = std::max<double>(highest, measurements[j].fps);
            sum += measurements[j].fps;
        }
    }
    // The run after its first ten seconds, settled or not.
    double lateLow = 1e9, lateHigh = 0.0, lateSum = 0.0;
    int lateCount = 0;
    for (const Measurement& m : measurements) {
        if (m.at < 10.0)
            continue;
        lateLow = std::min<double>(lateLow, m.fps);
        lateHigh = std::max<double>(lateHigh, m.fps);
        lateSum += m.fps;
        ++lateCount;
    }
    if (lateCount > 0)
        std::printf("from 10 s on: mean %.2f fps, %.2f..%.2f\n", lateSum / lateCount, lateLow, lateHigh);
    const char* what = heldReflections > 0 ? "reflections held" : "as shipped";
    if (settle >= measurements.size()) {
        std::printf("RESULT pacing %d %s: never settled within +-1 over %.0f s; CPU %.2f s/s%s\n",
                    heldReflections, what, seconds, cpu, serverText.c_str());
        return;
    }
    const std::size_t n = measurements.size() - settle;
    std::printf("RESULT pacing %d %s: settled on %.2f fps at %.0f s, then %.2f..%.2f (mean %.2f, %zu measurements); "
                "frames drawn %.2f a second; CPU %.2f s a second%s\n",
                heldReflections, what, measurements[settle].fps, measurements[settle].at, lowest, highest, sum / n, n,
                drawnRate, cpu, serverText.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--reflections") == 0 && hasValue)
            heldReflections = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--as-shipped") == 0)
            heldReflections = 0;
        else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue)
            runSeconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--delay") == 0 && hasValue)
            gRunOptions.targetFps = targetFpsForDelay(std::atoll(argv[++i]));
        else {
            std::fprintf(stderr,
                         "usage: tamberlo-pacing [--reflections N | --as-shipped] [--seconds S] [--delay MICROSECONDS]\n");
            return 2;
        }
    }
    if (heldReflections > 0) {
        isFlyThrough = false;
        isAutoSwitch = false;
    }
    serverPid = findXServer();
    setClockSource({pacedCounter, platformCounterFrequency});
    const int code = runApplication();
    if (code != 0 || firstFrame < 0) {
        std::fprintf(stderr, "tamberlo-pacing: the program did not run (exit code %d)\n", code);
        return 1;
    }
    report();
    return 0;
}
