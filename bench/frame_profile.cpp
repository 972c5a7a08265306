// tamberlo-frame-profile: draws measured frames (as tamberlo-bench does)
// and nothing else, for a profiler to split the CPU time between our own
// code and GL, GLU and the C library. Everything of ours is linked into
// this executable, the libraries are shared objects of their own, so the
// profiler's split by object file is the split asked for.
//
// With --control CTL --ack ACK it drives "perf record --control
// fifo:CTL,ACK -D -1": sampling covers the measured frames only, not the
// set-up and its image decoding.
#include "bench/bench_scene.h"
#include "mirror/mirror_system.h"
#include "platform/offscreen_gl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static void tellProfiler(const char* control, const char* ack, const char* command)
{
    if (control == nullptr)
        return;
    std::FILE* out = std::fopen(control, "w");
    if (out == nullptr)
        return;
    std::fprintf(out, "%s\n", command);
    std::fclose(out);
    if (std::FILE* in = std::fopen(ack, "r")) {
        char reply[16];
        if (std::fgets(reply, sizeof reply, in) == nullptr) {
        }
        std::fclose(in);
    }
}

int main(int argc, char** argv)
{
    FrameSetup setup = {false, 24};
    int frames = 240;
    const char* control = nullptr;
    const char* ack = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--reflections") == 0 && hasValue)
            setup = {false, std::atoi(argv[++i])};
        else if (std::strcmp(argv[i], "--fly-through") == 0)
            setup = {true, 0};
        else if (std::strcmp(argv[i], "--frames") == 0 && hasValue)
            frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--control") == 0 && i + 2 < argc) {
            control = argv[++i];
            ack = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: tamberlo-frame-profile [--reflections N | --fly-through] [--frames K] "
                         "[--control CTL ACK]\n");
            return 2;
        }
    }
    OffscreenGL* gl = createOffscreenGL(kBenchWidth, kBenchHeight);
    if (gl == nullptr)
        return 1;
    useSteppedClock();
    MirrorSystem* ms = makeBenchMirrorSystem(setup);
    tellProfiler(control, ack, "enable");
    const double w0 = wallSeconds(), c0 = cpuSeconds();
    for (int i = 0; i < frames; ++i) {
        stepClock(kFrameStepMs);
        drawMeasuredFrame(*ms, setup);
    }
    const double w1 = wallSeconds(), c1 = cpuSeconds();
    tellProfiler(control, ack, "disable");
    std::printf("%d frames: %.2f ms each, %.1f ms CPU each\n", frames, (w1 - w0) / frames * 1e3,
                (c1 - c0) / frames * 1e3);
    delete ms;
    destroyOffscreenGL(gl);
    return 0;
}
