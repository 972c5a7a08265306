// tamberlo-snapshot-stall: starts the real program on the X display it is
// given (Xvfb at 1920 x 1080 in scripts/bench.sh) and watches every buffer
// swap from outside, through the X Damage extension (each swap puts the
// frame into the window), to see how long the picture stops when P is
// pressed: the usual interval between swaps, and the longest one within two
// seconds after each P, against the limit of 2.5 times the usual interval
// or 100 ms, whichever is larger. Then five P at once, one more than may be
// in flight, and Esc; the files are counted.
#include "bench/bench_clock.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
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
int damageEvent = 0;
Window window = 0;
std::vector<double> swaps;  // seconds, one a swap

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

Window findTitled(Window parent, const char* title)
{
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (std::strcmp(name, title) == 0 && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        if (found == 0)
            found = findTitled(children[i], title);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// Takes in the events that came; a swap is the first damage after a pause
// of a few milliseconds (one frame may come in more than one piece).
void pump(double* keyAt = nullptr)
{
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        const double t = wallSeconds();
        if (event.type == damageEvent + XDamageNotify) {
            if (swaps.empty() || t - swaps.back() > 0.003)
                swaps.push_back(t);
        } else if (event.type == KeyPress && keyAt != nullptr && *keyAt == 0.0) {
            *keyAt = t;
        }
    }
}

void watchFor(double seconds, double* keyAt = nullptr)
{
    const double end = wallSeconds() + seconds;
    while (wallSeconds() < end) {
        pump(keyAt);
        usleep(200);
    }
}

// Intervals between the swaps in [from, to).
std::vector<double> intervals(double from, double to)
{
    std::vector<double> out;
    for (std::size_t i = 1; i < swaps.size(); ++i)
        if (swaps[i] >= from && swaps[i - 1] < to && swaps[i - 1] >= from - 1.0)
            out.push_back(swaps[i] - swaps[i - 1]);
    return out;
}

// The longest wait for a swap from the key on, over two seconds: the
// interval the key fell in counts whole.
double longestAfter(double keyAt)
{
    double longest = 0.0;
    for (std::size_t i = 1; i < swaps.size(); ++i)
        if (swaps[i] > keyAt && swaps[i - 1] < keyAt + 2.0)
            longest = std::max(longest, swaps[i] - swaps[i - 1]);
    return longest;
}

// Keys typed through xdotool, which is reaped at once: the moment that
// counts is the key press reaching the window, which this client sees too.
double press(const char* keys)
{
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    const pid_t pid = fork();
    if (pid == 0) {
        execlp("sh", "sh", "-c", (std::string("xdotool key --clearmodifiers ") + keys).c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    double keyAt = 0.0;
    const double start = wallSeconds();
    while (keyAt == 0.0 && wallSeconds() < start + 2.0) {
        pump(&keyAt);
        usleep(100);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return keyAt;
}

int countSnapshots(const char* directory)
{
    int n = 0;
    if (DIR* dir = opendir(directory)) {
        while (const dirent* entry = readdir(dir))
            n += std::strncmp(entry->d_name, "snap_", 5) == 0;
        closedir(dir);
    }
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tamberlo-snapshot-stall PATH-TO-TAMBERLO [PRESSES]\n");
        return 2;
    }
    const int presses = argc > 2 ? std::atoi(argv[2]) : 6;
    display = XOpenDisplay(nullptr);
    int damageError = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "tamberlo-snapshot-stall: no X display with the Damage extension\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    char* binary = realpath(argv[1], nullptr);
    char directory[] = "/tmp/tamberlo-stall-XXXXXX";
    if (binary == nullptr || mkdtemp(directory) == nullptr) {
        std::fprintf(stderr, "tamberlo-snapshot-stall: no program at %s, or no directory for it\n", argv[1]);
        return 1;
    }
    const pid_t program = fork();
    if (program == 0) {
        if (chdir(directory) != 0)
            _exit(127);
        execl(binary, binary, static_cast<char*>(nullptr));
        _exit(127);
    }
    const double deadline = wallSeconds() + 20.0;
    while (window == 0 && wallSeconds() < deadline) {
        window = findTitled(DefaultRootWindow(display), "Tamberlo");
        usleep(20000);
    }
    if (window == 0) {
        std::fprintf(stderr, "tamberlo-snapshot-stall: no window\n");
        kill(program, SIGKILL);
        return 1;
    }
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSelectInput(display, window, KeyPressMask);
    XSync(display, False);

    watchFor(3.0);  // past the start
    const double calmFrom = wallSeconds();
    watchFor(4.0);
    const std::vector<double> calm = intervals(calmFrom, wallSeconds());
    const double usual = upperMedian(calm);
    // What the machine does to the picture with no P at all.
    const double calmLongest = calm.empty() ? 0.0 : *std::max_element(calm.begin(), calm.end());
    const double limit = std::max(2.5 * usual, 0.100);

    std::vector<double> longest;
    for (int i = 0; i < presses; ++i) {
        const double keyAt = press("p");
        watchFor(3.0);
        if (keyAt > 0.0)
            longest.push_back(longestAfter(keyAt));
    }
    const double burstAt = press("p p p p p");
    watchFor(3.0);
    const double burst = burstAt > 0.0 ? longestAfter(burstAt) : 0.0;

    press("Escape");
    int status = 0;
    for (int i = 0; i < 200 && waitpid(program, &status, WNOHANG) == 0; ++i)
        usleep(50000);
    const int files = countSnapshots(directory);
    std::system((std::string("rm -rf '") + directory + "'").c_str());

    std::printf("frame intervals after each P (ms):");
    for (double l : longest)
        std::printf(" %.1f", l * 1e3);
    std::printf("\n");
    const double worst = longest.empty() ? 0.0 : *std::max_element(longest.begin(), longest.end());
    // Five at once pass the four in flight: the fifth waits for the oldest.
    std::printf("RESULT snapshot stall: usual frame interval %.1f ms (longest over 4 s without P %.1f ms); longest "
                "within 2 s after P %.1f ms (median of %zu presses %.1f ms), limit %.1f ms: %s; five P at once "
                "(the fifth waits for room) %.1f ms; %d of %d files saved\n",
                usual * 1e3, calmLongest * 1e3, worst * 1e3, longest.size(), upperMedian(longest) * 1e3, limit * 1e3,
                !longest.empty() && worst <= limit ? "met" : "NOT met", burst * 1e3, files, presses + 5);
    return 0;
}
