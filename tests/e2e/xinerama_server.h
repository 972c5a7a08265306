#pragma once

#include <string>
#include <sys/types.h>

// An X server of two monitors side by side on one screen, joined by
// Xinerama, as a desk with two monitors has: Xephyr, nested in the test
// display, with a cookie of its own. While the object lives, DISPLAY and
// XAUTHORITY name it; they are put back when it goes.
class XineramaServer {
public:
    XineramaServer(int monitorWidth, int monitorHeight);
    ~XineramaServer();
    bool isRunning() const { return pid_ > 0; }
    // Why it is not running, for the test's message.
    const std::string& failure() const { return failure_; }

private:
    pid_t pid_ = -1;
    std::string directory_;
    std::string failure_;
    std::string displayBefore_, authorityBefore_;
    bool hadAuthority_ = false;
};
