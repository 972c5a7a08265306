// tamberlo-saver-end: how soon the real program ends as a display mode, on
// the X display it is given: from SIGTERM, and from the destruction of the
// window it draws into, to its exit; and from its start to its exit for an
// unknown option. Each run starts it on a window of this program's own and
// waits until it draws there (three frames seen through the X Damage
// extension), as a screen saver would have it running.
#include "bench/bench_clock.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

Display* display = nullptr;
int damageEvent = 0;

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;  // the window goes while it is watched
}

pid_t startProgram(const char* binary, const std::vector<std::string>& arguments)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(nothing, 2);
    std::vector<char*> argv{const_cast<char*>(binary)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(binary, argv.data());
    _exit(127);
}

// Seconds until the process ends, polled every millisecond; -1 after 20 s.
double secondsToExit(pid_t pid, double from)
{
    while (wallSeconds() - from < 20.0) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return wallSeconds() - from;
        usleep(1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1.0;
}

// A window drawn into by the program; 0 when it drew nothing in 20 s.
Window drawnWindow(const char* binary, pid_t* pid)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 640, 480, 0, 0, 0);
    XMapWindow(display, window);
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    *pid = startProgram(binary, {"--window-id", std::to_string(window)});
    int frames = 0;
    const double start = wallSeconds();
    while (frames < 3 && wallSeconds() - start < 20.0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify && !reinterpret_cast<XDamageNotifyEvent&>(event).more)
                ++frames;
        }
        usleep(1000);
    }
    return frames >= 3 ? window : 0;
}

void report(const char* what, std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    std::printf("RESULT saver mode, %s: median %.1f ms, fastest %.1f, slowest %.1f (%zu runs)\n", what,
                upperMedian(seconds) * 1000, seconds.front() * 1000, seconds.back() * 1000, seconds.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tamberlo-saver-end PROGRAM [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
    display = XOpenDisplay(nullptr);
    int damageError = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "tamberlo-saver-end: no X display with the Damage extension\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    std::vector<double> signalled, destroyed, refused;
    for (int run = 0; run < runs; ++run) {
        pid_t pid = 0;
        Window window = drawnWindow(argv[1], &pid);
        if (window == 0) {
            std::fprintf(stderr, "tamberlo-saver-end: the program drew nothing\n");
            return 1;
        }
        kill(pid, SIGTERM);
        signalled.push_back(secondsToExit(pid, wallSeconds()));
        XDestroyWindow(display, window);

        window = drawnWindow(argv[1], &pid);
        if (window == 0)
            return 1;
        XDestroyWindow(display, window);
        XSync(display, False);
        destroyed.push_back(secondsToExit(pid, wallSeconds()));

        const double start = wallSeconds();
        refused.push_back(secondsToExit(startProgram(argv[1], {"--no-such-option"}), start));
    }
    if (std::find(signalled.begin(), signalled.end(), -1.0) != signalled.end() ||
        std::find(destroyed.begin(), destroyed.end(), -1.0) != destroyed.end() ||
        std::find(refused.begin(), refused.end(), -1.0) != refused.end()) {
        std::fprintf(stderr, "tamberlo-saver-end: a run did not end within 20 s\n");
        return 1;
    }
    report("SIGTERM to its exit", signalled);
    report("its window destroyed to its exit", destroyed);
    report("start to exit for an unknown option", refused);
    return 0;
}
