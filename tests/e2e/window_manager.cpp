/*
 * Starts openbox as a child process, waits up to ten seconds for its announcement on the root
 * window, and stops it again in the destructor. Each check and cleanup goes through a short-lived
 * X connection. isRunning() stays false when no display opens, the child exits early or the time
 * runs out.
 */
#include <X11/Xlib.h>

#include "window_manager.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

static bool announced(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &remaining, &data) != Success)
        return false;
    // A property of another type comes back with a count of 0, so it does not pass for an
    // announcement.
    const bool present = data != nullptr && count == 1;
    if (data != nullptr)
        XFree(data);
    return present;
}

// What a window manager leaves on the root window; a client that finds it
// there would wait for a manager that is gone.
static void forgetManager(Display* display)
{
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW",
                             "_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING"})
        XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False));
    XSync(display, False);
}

WindowManager::WindowManager()
{
    pid_ = fork();
    if (pid_ == 0) {
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(nothing, 1);
        dup2(nothing, 2);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!running_ && std::chrono::steady_clock::now() < deadline) {
        running_ = announced(display);
        int status = 0;
        if (!running_ && waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child has been reaped and its pid may be reused, so the destructor must not
            // signal it.
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(display);
}

WindowManager::~WindowManager()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // The manager has to be gone before its properties are deleted, or it could still write
        // them. A leftover announcement would also make the next WindowManager report itself
        // running at once.
        waitpid(pid_, nullptr, 0);
    }
    if (Display* display = XOpenDisplay(nullptr)) {
        forgetManager(display);
        XCloseDisplay(display);
    }
}
