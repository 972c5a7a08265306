// tamberlo-f1-latency: starts the real program on the X display it is
// given (Xvfb at 1920 x 1080 in scripts/bench.sh) and watches it from
// outside, as a user would: how long from the start to the first frame on
// screen, and from the F1 key to the first frame of the new window, both
// ways (full screen to framed and back). The key's moment is when the X
// server hands the key press to the window (this client listens for it
// too); a frame is on screen when the window's pixels show the blue of
// the gradient behind the pattern.
#include "bench/bench_clock.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

Display* display = nullptr;

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;  // the window being watched may be gone already
}

bool hasTitle(Window window, const char* title)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr)
        return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

bool isViewable(Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The next window called "Tamberlo" to be mapped, or 0. Every window made
// on the root is watched from its creation on: a window manager puts the
// program's window into a frame of its own, whose mapping the root sees
// instead of the window's.
Window waitForMap(double deadline)
{
    while (wallSeconds() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                const Window made = event.xcreatewindow.window;
                XSelectInput(display, made, StructureNotifyMask);
                // Mapped before we listened: seen now or never.
                if (isViewable(made) && hasTitle(made, "Tamberlo"))
                    return made;
            } else if (event.type == MapNotify && hasTitle(event.xmap.window, "Tamberlo")) {
                return event.xmap.window;
            }
        }
        usleep(500);
    }
    return 0;
}

bool waitForEvent(int type, Window window, double deadline)
{
    while (wallSeconds() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == type && event.xany.window == window)
                return true;
            if (type == DestroyNotify && event.type == DestroyNotify && event.xdestroywindow.window == window)
                return true;
        }
        usleep(200);
    }
    return false;
}

// At least five of nine points across the window are blue: the gradient
// runs from dark to pale blue, and nothing before the first frame is.
bool showsAFrame(Window window)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return false;
    int blue = 0;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            XImage* image = XGetImage(display, window, attributes.width * i / 4, attributes.height * j / 4, 1, 1,
                                      AllPlanes, ZPixmap);
            if (image == nullptr)
                continue;
            const unsigned long pixel = XGetPixel(image, 0, 0);
            const int r = static_cast<int>((pixel & image->red_mask) >> 16);
            const int b = static_cast<int>(pixel & image->blue_mask);
            if (b > r + 20)
                ++blue;
            XDestroyImage(image);
        }
    }
    return blue >= 5;
}

bool waitForFrame(Window window, double deadline)
{
    while (wallSeconds() < deadline) {
        if (showsAFrame(window))
            return true;
        usleep(1000);
    }
    return false;
}

// Types the key through xdotool, which the caller reaps: the key press is
// to be seen the moment it comes, not when xdotool has finished.
pid_t pressKey(Window window, const char* key)
{
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    const pid_t pid = fork();
    if (pid == 0) {
        execlp("xdotool", "xdotool", "key", "--clearmodifiers", key, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void reap(pid_t pid)
{
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
}

// The moment the server delivers the key press to the window.
bool waitForKeyPress(Window window, double deadline, double* at)
{
    while (wallSeconds() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress && event.xkey.window == window) {
                *at = wallSeconds();
                return true;
            }
        }
        usleep(100);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tamberlo-f1-latency PATH-TO-TAMBERLO [TOGGLES [TAMBERLO-OPTION...]]\n");
        return 2;
    }
    const int toggles = argc > 2 ? std::atoi(argv[2]) : 6;
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tamberlo-f1-latency: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    char* binary = realpath(argv[1], nullptr);
    if (binary == nullptr) {
        std::fprintf(stderr, "tamberlo-f1-latency: no program at %s\n", argv[1]);
        return 1;
    }
    char directory[] = "/tmp/tamberlo-f1-XXXXXX";
    if (mkdtemp(directory) == nullptr)
        return 1;
    const double started = wallSeconds();
    const pid_t program = fork();
    if (program == 0) {
        if (chdir(directory) != 0)
            _exit(126);
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(nothing, 1);
        std::vector<char*> arguments = {binary};
        for (int i = 3; i < argc; ++i)
            arguments.push_back(argv[i]);
        arguments.push_back(nullptr);
        execv(binary, arguments.data());
        _exit(127);
    }
    Window window = waitForMap(started + 20.0);
    if (window == 0 || !waitForFrame(window, started + 20.0)) {
        std::fprintf(stderr, "tamberlo-f1-latency: the program showed no frame \n");
        kill(program, SIGKILL);
        return 1;
    }
    const double firstFrame = wallSeconds() - started;
    usleep(2000000);

    std::vector<double> toFrame[2], toGone[2], toMap[2];
    bool failed = false;
    for (int k = 0; k < toggles && !failed; ++k) {
        const int way = k % 2;  // 0: full screen to framed, 1: back
        XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
        XSync(display, False);
        const pid_t typist = pressKey(window, "F1");
        double pressed = 0.0;
        const double deadline = wallSeconds() + 20.0;
        const bool isPressed = waitForKeyPress(window, deadline, &pressed);
        reap(typist);
        if (!isPressed || !waitForEvent(DestroyNotify, window, deadline)) {
            failed = true;
            break;
        }
        const double gone = wallSeconds();
        const Window next = waitForMap(deadline);
        const double mapped = wallSeconds();
        if (next == 0 || !waitForFrame(next, deadline)) {
            failed = true;
            break;
        }
        const double shown = wallSeconds();
        toGone[way].push_back(gone - pressed);
        toMap[way].push_back(mapped - pressed);
        toFrame[way].push_back(shown - pressed);
        window = next;
        usleep(1500000);
    }
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    reap(pressKey(window, "Escape"));
    int status = 0;
    for (int i = 0; i < 100 && waitpid(program, &status, WNOHANG) == 0; ++i)
        usleep(100000);
    if (waitpid(program, &status, WNOHANG) == 0) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
    }
    rmdir(directory);
    XCloseDisplay(display);
    if (failed) {
        std::fprintf(stderr, "tamberlo-f1-latency: a toggle showed no new window\n");
        return 1;
    }
    std::printf("RESULT start: first frame on screen %.0f ms after the program was started\n", firstFrame * 1e3);
    const char* ways[2] = {"full screen to framed", "framed to full screen"};
    for (int way = 0; way < 2; ++way) {
        if (toFrame[way].empty())
            continue;
        std::printf("RESULT F1 %s: first frame of the new window %.0f ms after the key (median of %zu, slowest "
                    "%.0f ms); old window gone at %.0f ms, new one mapped at %.0f ms\n",
                    ways[way], upperMedian(toFrame[way]) * 1e3, toFrame[way].size(),
                    *std::max_element(toFrame[way].begin(), toFrame[way].end()) * 1e3, upperMedian(toGone[way]) * 1e3,
                    upperMedian(toMap[way]) * 1e3);
    }
    return 0;
}
