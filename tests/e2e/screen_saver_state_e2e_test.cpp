#include "on_test_display.h"
#include "program.h"
#include "screen_saver_state.h"
#include "test_window.h"
#include "waiting.h"
#include "window_control.h"
#include "window_manager.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A private session bus with no screen-saver service on it: SDL finds the
// bus, fails to inhibit through it and falls back to the X server.
class SessionBus {
public:
    SessionBus()
    {
        FILE* out = popen("dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1", "r");
        if (out == nullptr)
            return;
        char line[512];
        if (std::fgets(line, sizeof line, out) != nullptr)
            address_ = std::string(line, std::strcspn(line, "\n"));
        if (std::fgets(line, sizeof line, out) != nullptr)
            pid_ = std::atoi(line);
        pclose(out);
    }
    ~SessionBus()
    {
        if (pid_ > 0)
            kill(pid_, SIGTERM);
    }
    const std::string& address() const { return address_; }

private:
    std::string address_;
    pid_t pid_ = -1;
};

enum class FocusLoss { minimised, otherWindowFocused };

struct FocusCase {
    const char* name;
    bool afterF1RoundTrip;
    bool withSessionBus;
    FocusLoss loss;
};

void PrintTo(const FocusCase& c, std::ostream* out)
{
    *out << c.name;
}

class FocusedWindow : public OnTestDisplayWithParam<FocusCase> {};

// The server's own screen saver with a one-second timeout: held off while
// the window has the focus (watched for two and a half timeouts), on soon
// after it has lost it. The timeout starts once the window has the focus,
// so that a slow start does not let the screen saver in first.
TEST_P(FocusedWindow, HoldsTheScreenSaverOffOnlyWhileItHasTheFocus)
{
    const FocusCase& c = GetParam();
    WindowManager manager;
    ASSERT_TRUE(manager.isRunning()) << "openbox did not start (scripts/deps.sh test installs it)";
    WindowControl control;
    SessionBus bus;
    if (c.withSessionBus) {
        ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start (scripts/deps.sh test installs it)";
    }
    Program program({"DBUS_SESSION_BUS_ADDRESS=" + (c.withSessionBus ? bus.address() : std::string())});
    Window window = screen.waitForWindow("Tamberlo", 20.0);
    ASSERT_NE(window, 0u) << program.errorOutput();
    if (c.afterF1RoundTrip) {
        window = screen.toggleFullScreen(window, 20.0);
        ASSERT_NE(window, 0u) << program.errorOutput();
        window = screen.toggleFullScreen(window, 20.0);
        ASSERT_NE(window, 0u) << program.errorOutput();
    }
    ASSERT_TRUE(waitUntil(10.0, [&] { return inputFocus() == window; })) << "the window did not get the focus";
    ScreenSaverTimeout timeout(1);
    EXPECT_TRUE(staysOff(2.5)) << "the screen saver came on while the window had the focus";

    TestWindow other(0, 0, 100, 100);
    if (c.loss == FocusLoss::minimised) {
        control.minimise(window);
        ASSERT_TRUE(waitUntil(10.0, [&] { return control.isIconic(window); })) << "the window manager did not minimise";
    } else {
        other.focus();
    }
    EXPECT_TRUE(waitUntil(10.0, [] { return screenSaverState() == SaverState::on; }))
        << "the screen saver stayed off after the window lost the focus";

    kill(program.pid(), SIGTERM);
    int code = -1;
    ASSERT_TRUE(program.waitForExit(20.0, &code));
    EXPECT_EQ(code, -1000 - SIGTERM) << program.errorOutput();
}

INSTANTIATE_TEST_SUITE_P(
    ScreenSaver, FocusedWindow,
    ::testing::Values(FocusCase{"Minimised", false, false, FocusLoss::minimised},
                      FocusCase{"MinimisedAfterF1RoundTrip", true, false, FocusLoss::minimised},
                      FocusCase{"OtherWindowFocusedWithSessionBus", false, true, FocusLoss::otherWindowFocused},
                      FocusCase{"MinimisedAfterF1RoundTripWithSessionBus", true, true, FocusLoss::minimised}),
    [](const auto& info) { return std::string(info.param.name); });

// A display mode must never keep the screen saver away, focused or not.
using ScreenSaver = OnTestDisplay;

TEST_F(ScreenSaver, SaverModeNeverHoldsItOff)
{
    ScreenSaverTimeout timeout(1);
    TestWindow target(0, 0, 320, 240);
    target.focus();
    Program program({}, {"--window-id", target.hexId()});
    ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(screen, {0, 0, 320, 240}); })) << program.errorOutput();
    EXPECT_TRUE(waitUntil(10.0, [] { return screenSaverState() == SaverState::on; }))
        << "screen-saver mode held the screen saver off";
    kill(program.pid(), SIGTERM);
    int code = -1;
    ASSERT_TRUE(program.waitForExit(10.0, &code));
    EXPECT_EQ(code, -1000 - SIGTERM) << program.errorOutput();
}

}  // namespace
