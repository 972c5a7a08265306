#pragma once

#include <sys/types.h>

// A real window manager (openbox) on the test's X server, for the tests that
// need one (minimising is the window manager's business). Gone with the
// object, so that the other tests see a bare server as before.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    // It has announced itself on the root window.
    bool isRunning() const { return running_; }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};
