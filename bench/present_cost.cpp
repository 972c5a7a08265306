// tamberlo-present-cost: what showing a frame drawn without GL costs, on the
// display at hand (X11: SDL's window framebuffer, XShm; Wayland: our own
// shared-memory buffers), full screen. Each frame is written whole (timed
// apart, the floor of any drawing) and shown; the client's CPU of the
// showing alone, its wall time, and the display server's CPU a frame when
// its pid is given. Paced at 24 frames a second, as the program is, so that
// a compositor composes every frame.
#include "bench/bench_clock.h"
#include "platform/frame_pixels.h"
#include "platform/window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// utime + stime of a process, in seconds; 0 when it cannot be read.
double processSeconds(long pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return 0.0;
    char text[1024] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = '\0';
    const char* p = std::strrchr(text, ')');
    unsigned long long utime = 0, stime = 0;
    if (p == nullptr || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return 0.0;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void drain(PlatformWindow* window)
{
    PlatformMessage message;
    while (platformPeekMessage(window, &message)) {
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int frames = 240;
    long serverPid = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--server-pid") == 0 && i + 1 < argc)
            serverPid = std::atol(argv[++i]);
        else {
            std::fprintf(stderr, "usage: tamberlo-present-cost [--frames N] [--server-pid PID]\n");
            return 2;
        }
    }
    if (!platformStartVideo())
        return 1;
    int width = 0, height = 0;
    platformDesktopSize(&width, &height);
    PlatformWindow* window = platformCreateWindow("Tamberlo present cost", width, height, true, nullptr, false);
    if (window == nullptr)
        return 1;
    platformShowWindow(window);
    std::vector<double> fill, client, wall;
    double server = 0.0;
    const int warmUp = 24;
    for (int f = 0; f < warmUp + frames; ++f) {
        drain(window);
        const double f0 = threadSeconds();
        PlatformPixels p;
        if (!platformFramePixels(window, width, height, &p))
            return 1;
        const double f1 = threadSeconds();
        const std::uint32_t colour = 0xFF000000u | static_cast<std::uint32_t>(f * 0x010203);
        for (int y = 0; y < height; ++y) {
            std::uint32_t* row = p.pixels + static_cast<size_t>(y) * p.stride;
            for (int x = 0; x < width; ++x)
                row[x] = colour + static_cast<std::uint32_t>(x);
        }
        const double f2 = threadSeconds();
        const double s0 = serverPid != 0 ? processSeconds(serverPid) : 0.0;
        const double w0 = wallSeconds();
        platformPresentPixels(window);
        const double w1 = wallSeconds();
        const double f3 = threadSeconds();
        const double rest = 1.0 / 24.0 - (wallSeconds() - w0);
        if (rest > 0.0)
            platformSleep(static_cast<int>(rest * 1e3));
        if (f >= warmUp) {
            fill.push_back((f2 - f1) * 1e3);
            client.push_back(((f1 - f0) + (f3 - f2)) * 1e3);
            wall.push_back((w1 - w0) * 1e3);
            if (serverPid != 0)
                server += processSeconds(serverPid) - s0;  // the showing and the pause after it
        }
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    char serverText[64] = "server not measured";
    if (serverPid != 0)
        std::snprintf(serverText, sizeof serverText, "server %.3f ms CPU (mean)", server * 1e3 / frames);
    std::printf("RESULT present, %s, %d x %d: client %.3f ms CPU, wall %.3f ms, %s a frame; writing the frame "
                "whole %.3f ms (medians of %d)\n",
                driver != nullptr && std::strcmp(driver, "wayland") == 0 ? "Wayland (our wl_shm buffers)"
                                                                         : "X11 (SDL's window framebuffer, XShm)",
                width, height, upperMedian(client), upperMedian(wall), serverText, upperMedian(fill), frames);
    platformDestroyWindow(window);
    platformStopVideo();
    return 0;
}
