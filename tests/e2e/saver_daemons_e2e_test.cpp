#include "on_test_display.h"
#include "screen_saver_state.h"
#include "test_window.h"
#include "unprivileged.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool isInstalled(const char* program)
{
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The display mode's process, once its screen saver has started it.
pid_t waitForDisplayMode(const UnprivilegedHome& home, double seconds)
{
    const std::vector<pid_t> found = waitForDisplayModes(home, 1, seconds);
    return found.size() == 1 ? found[0] : 0;
}

// The window the screen saver gave it, as it told it.
WindowGeometry givenWindow(X11Screen& screen, pid_t pid)
{
    const std::string id = environmentOf(pid, "XSCREENSAVER_WINDOW");
    return screen.geometry(std::strtoul(id.c_str(), nullptr, 0));
}

// Ended processes whose parent went first come to the test, which can then
// read their exit status.
// Each drawn by GL and by the CPU renderer: auto takes the CPU on a
// software GL such as the tests', so GL is asked for by name.
class ScreenSaverDaemon : public OnTestDisplayWithParam<std::string> {
protected:
    void SetUp() override
    {
        OnTestDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void TearDown() override
    {
        // Orphans handed to the test.
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    }
    // Reaps the display mode once it has come to the test; false while it
    // runs or if another process reaped it.
    bool reaped(pid_t pid, int* code)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != pid)
            return false;
        *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
        return true;
    }
};

TEST_P(ScreenSaverDaemon, XScreenSaverShowsTheKaleidoscopeWithItsFrameRateAndEndsItBySigtermAsItsParentSees)
{
    ASSERT_TRUE(isInstalled("xscreensaver")) << "scripts/deps.sh test installs xscreensaver";
    UnprivilegedHome home;
    const pid_t daemon = home.startXScreenSaver("--root --fps --delay 50000 --renderer " + std::string(GetParam()));
    ASSERT_NE(daemon, 0) << home.text("xscreensaver.log");

    ASSERT_EQ(home.run({"xscreensaver-command", "-activate"}), 0);
    const pid_t first = waitForDisplayMode(home, 20.0);
    ASSERT_NE(first, 0) << "xscreensaver started no display mode\n" << home.text("xscreensaver.log");
    // xscreensaver-gfx and the program start one after the other: on a
    // busy machine, under the sanitizers, that takes a while.
    ASSERT_TRUE(waitUntil(60.0, [&] { return isDrawn(screen, givenWindow(screen, first)); }))
        << "the saver's window does not show the kaleidoscope\n" << home.text("xscreensaver.log");

    // Choosing a display mode afresh ends the running one, which
    // xscreensaver-gfx waits for and logs as it saw it end.
    ASSERT_EQ(home.run({"xscreensaver-command", "-select", "1"}), 0);
    const std::string seen = "child pid " + std::to_string(first) + " (" + home.program() + ") exited ";
    std::string ending;
    EXPECT_TRUE(waitUntil(20.0, [&] {
        const std::string log = home.text("xscreensaver.log");
        const size_t at = log.find(seen);
        if (at != std::string::npos)
            ending = log.substr(at + seen.size(), log.find('\n', at) - at - seen.size());
        return !ending.empty();
    })) << "xscreensaver-gfx did not log the end of the first display mode\n"
        << home.text("xscreensaver.log");
    EXPECT_EQ(ending, "normally with SIGTERM");
    pid_t mode = 0;
    waitUntil(20.0, [&] {
        const std::vector<pid_t> found = processesOf(home.program());
        mode = found.size() == 1 && found[0] != first ? found[0] : 0;
        return mode != 0;
    });
    ASSERT_NE(mode, 0) << "no second display mode\n" << home.text("xscreensaver.log");
    const WindowGeometry area = givenWindow(screen, mode);
    EXPECT_GT(area.width, 0) << "no window in XSCREENSAVER_WINDOW";
    EXPECT_TRUE(waitUntil(60.0, [&] { return isDrawn(screen, area); }))
        << "the saver's window does not show the kaleidoscope\n" << home.text("xscreensaver.log");
    EXPECT_TRUE(waitUntil(60.0, [&] { return showsFrameRateReadout(screen, area); }))
        << "no frame rate in the bottom left, which --fps asks for\n" << home.text("xscreensaver.log");
    EXPECT_EQ(screen.waitForWindow("Tamberlo", 0.2), 0u) << "a window of its own appeared";

    const auto deactivated = std::chrono::steady_clock::now();
    ASSERT_EQ(home.run({"xscreensaver-command", "-deactivate"}), 0);
    int code = -1;
    // Ended, though perhaps not yet reaped: its parent may still be busy.
    const bool ended = waitUntil(10.0, [&] { return reaped(mode, &code) || hasEnded(mode); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - deactivated).count();
    EXPECT_TRUE(ended) << "still running\n" << home.text("xscreensaver.log");
    // xscreensaver-gfx exits without waiting for it, which hands it to the test.
    EXPECT_TRUE(code != -1 || waitUntil(10.0, [&] { return reaped(mode, &code); }))
        << "its exit status was not seen\n" << home.text("xscreensaver.log");
    std::printf("the display mode ended %.3f s after -deactivate, exit code %d\n", seconds, code);
    EXPECT_EQ(code, -1000 - SIGTERM) << "not ended by SIGTERM as its parent sees it\n"
                                     << home.text("xscreensaver.log");

    kill(daemon, SIGTERM);
    reapWithin(daemon, 20.0);
}

TEST_P(ScreenSaverDaemon, XSecureLockShowsTheKaleidoscopeAndStoppingItEndsIt)
{
    ASSERT_TRUE(isInstalled("xsecurelock")) << "scripts/deps.sh test installs xsecurelock";
    UnprivilegedHome home;
    // xsecurelock starts its saver module with no arguments of ours.
    home.write("saver", "#!/bin/sh\nexec " + home.program() + " --renderer " + GetParam() + " \"$@\"\n");
    ASSERT_EQ(chmod((home.path() + "/saver").c_str(), 0755), 0);
    const pid_t locker =
        home.start({"xsecurelock"}, {"XSECURELOCK_SAVER=" + home.path() + "/saver"}, "xsecurelock.log");
    const pid_t mode = waitForDisplayMode(home, 20.0);
    ASSERT_NE(mode, 0) << "xsecurelock started no display mode\n" << home.text("xsecurelock.log");
    const WindowGeometry area = givenWindow(screen, mode);
    EXPECT_GT(area.width, 0) << "no window in XSCREENSAVER_WINDOW";
    EXPECT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(screen, area); }))
        << "the saver's window does not show the kaleidoscope\n" << home.text("xsecurelock.log");
    EXPECT_EQ(screen.waitForWindow("Tamberlo", 0.2), 0u) << "a window of its own appeared";

    const auto stopped = std::chrono::steady_clock::now();
    kill(locker, SIGTERM);
    int code = -1;
    const bool ended = waitUntil(10.0, [&] { return reaped(mode, &code) || hasEnded(mode); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
    std::printf("the display mode ended %.3f s after xsecurelock was stopped (exit code %d if seen)\n", seconds,
                code);
    EXPECT_TRUE(ended) << home.text("xsecurelock.log");
    if (code != -1) {
        EXPECT_EQ(code, -1000 - SIGTERM) << "its end, seen once its parent had gone";
    }
    waitpid(locker, nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Saver, ScreenSaverDaemon, ::testing::Values("gl", "cpu"),
                         [](const auto& info) { return info.param; });

// XScreenSaver 6 learns of inhibitions over D-Bus alone, from
// xscreensaver-systemd on the session bus, which it starts itself and which
// needs a system bus with logind on it. Here both buses are private, and a
// stand-in answers for logind, which only systemd can run.
class SessionWithBuses {
public:
    explicit SessionWithBuses(UnprivilegedHome& home) : home_(home)
    {
        const std::string session = home.path() + "/session_bus_socket", system = home.path() + "/system_bus_socket";
        home.write("system-bus.conf",
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>system</type><listen>unix:path=" + system + "</listen><auth>EXTERNAL</auth>"
                   "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                   "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n");
        pids_.push_back(home.start({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + session}, {},
                                   "session-bus.log"));
        pids_.push_back(home.start({"dbus-daemon", "--nofork", "--config-file=" + home.path() + "/system-bus.conf"},
                                   {}, "system-bus.log"));
        environment = {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + session, "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + system};
        isUp = waitUntil(20.0, [&] { return fileExists(session) && fileExists(system); });
        if (!isUp)
            return;
        pids_.push_back(home.start({home.copyProgramIn(LOGIN1_STAND_IN)}, environment, "login1.log"));
        isUp = waitUntil(20.0, [&] { return home.text("login1.log").find("serving") != std::string::npos; });
    }
    ~SessionWithBuses()
    {
        for (auto pid = pids_.rbegin(); pid != pids_.rend(); ++pid) {
            kill(*pid, SIGTERM);
            waitpid(*pid, nullptr, 0);
        }
    }
    std::string log(const std::string& name) const { return home_.text(name); }

    std::vector<std::string> environment;
    bool isUp = false;

private:
    UnprivilegedHome& home_;
    std::vector<pid_t> pids_;
};

TEST_F(ScreenSaverDaemon, XScreenSaverIsHeldOffWhileTheDesktopProgramHasTheFocus)
{
    ASSERT_TRUE(isInstalled("xscreensaver")) << "scripts/deps.sh test installs xscreensaver";
    UnprivilegedHome home;
    SessionWithBuses buses(home);
    ASSERT_TRUE(buses.isUp) << buses.log("session-bus.log") << buses.log("system-bus.log") << buses.log("login1.log");
    home.write(".xscreensaver",
               "mode: one\n"
               "selected: 0\n"
               "splash: False\n"
               "lock: False\n"
               "dpmsEnabled: False\n"
               "timeout: 0:30:00\n"
               "programs: \\\n"
               "  GL: " + home.program() + " --root \\n\n");
    const pid_t daemon = home.start({"xscreensaver", "--no-splash", "--verbose"}, buses.environment, "xscreensaver.log");
    const auto logHas = [&](const std::string& text) {
        return buses.log("xscreensaver.log").find(text) != std::string::npos;
    };
    EXPECT_TRUE(waitUntil(20.0, [&] { return logHas("registered as \"org.freedesktop.ScreenSaver\""); }))
        << "xscreensaver-systemd does not serve the session bus\n" << buses.log("xscreensaver.log");

    const pid_t program = home.start({home.program()}, buses.environment, "tamberlo.log");
    const Window window = screen.waitForWindow("Tamberlo", 20.0);
    EXPECT_NE(window, 0u) << buses.log("tamberlo.log");
    EXPECT_TRUE(waitUntil(10.0, [&] { return inputFocus() == window; })) << "the window did not get the focus";
    // While inhibited, xscreensaver-systemd tells XScreenSaver to stay
    // deactivated, and XScreenSaver starts counting its idle time afresh.
    EXPECT_TRUE(waitUntil(20.0, [&] {
        return logHas("inhibited by \"Tamberlo\" (") && logHas("DEACTIVATE: already inactive, resetting activity time");
    })) << "the focused window did not hold XScreenSaver off\n" << buses.log("xscreensaver.log");

    TestWindow other(0, 0, 100, 100);
    other.focus();
    EXPECT_TRUE(waitUntil(20.0, [&] { return logHas("uninhibited by \"Tamberlo\""); }))
        << "the hold was not let go when the window lost the focus\n" << buses.log("xscreensaver.log");

    kill(program, SIGTERM);
    waitpid(program, nullptr, 0);
    kill(daemon, SIGTERM);
    reapWithin(daemon, 20.0);
}

}  // namespace
