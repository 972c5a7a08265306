// A display of two X screens (XVFB_SCREEN_1 gives the test server its
// second one): a window on either is drawn into, whichever screen DISPLAY
// names, and the desktop program opens on the screen DISPLAY names.
#include "on_test_display.h"
#include "program.h"
#include "test_window.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

// Last: its macros would spoil the test framework's names.
#include <X11/Xlib.h>

namespace {

// The test display with its screen number replaced: ":7" gives ":7.1".
std::string screenName(int number)
{
    std::string display = std::getenv("DISPLAY");
    const size_t colon = display.rfind(':');
    const size_t dot = display.find('.', colon);
    if (dot != std::string::npos)
        display.erase(dot);
    return display + "." + std::to_string(number);
}

// The helpers open whatever DISPLAY names; this points it at another screen
// while they are made.
template <typename Made>
std::unique_ptr<Made> onScreen(int number)
{
    const std::string named = std::getenv("DISPLAY");
    setenv("DISPLAY", screenName(number).c_str(), 1);
    auto made = std::make_unique<Made>();
    setenv("DISPLAY", named.c_str(), 1);
    return made;
}

struct SecondScreenWindow : TestWindow {
    SecondScreenWindow() : TestWindow(30, 40, 320, 240) {}
};

class TwoScreens : public OnTestDisplay {
protected:
    void SetUp() override
    {
        OnTestDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const int screens = ScreenCount(display);
        XCloseDisplay(display);
        ASSERT_GE(screens, 2) << "the test display has one X screen; XVFB_SCREEN_1 gives it a second";
        second = onScreen<X11Screen>(1);
        ASSERT_TRUE(second->isOpen());
    }

    std::unique_ptr<X11Screen> second;
};

struct ScreenCase {
    const char* name;
    int namedScreen;  // the screen DISPLAY names for the program
    bool throughRoot;  // --root with the window in XSCREENSAVER_WINDOW, as XScreenSaver starts it
};

void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowOnTheSecondScreen : public TwoScreens, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(WindowOnTheSecondScreen, IsDrawn)
{
    const ScreenCase& c = GetParam();
    const auto target = onScreen<SecondScreenWindow>(1);
    ASSERT_TRUE(target->isOpen());
    const std::vector<std::string> arguments =
        c.throughRoot ? std::vector<std::string>{"--root"} : std::vector<std::string>{"--window-id", target->hexId()};
    Program program({"DISPLAY=" + screenName(c.namedScreen), "XSCREENSAVER_WINDOW=" + target->hexId()},
                    arguments);
    const WindowGeometry area{30, 40, 320, 240};
    EXPECT_TRUE(waitUntil(20.0, [&] { return isDrawn(*second, area); }))
        << "the window on screen 1 is not drawn\n" << program.errorOutput();
    EXPECT_TRUE(program.isRunning()) << program.errorOutput();
    kill(program.pid(), SIGTERM);
    int code = 0;
    ASSERT_TRUE(program.waitForExit(20.0, &code));
    EXPECT_EQ(code, -1000 - SIGTERM) << program.errorOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Saver, WindowOnTheSecondScreen,
    ::testing::Values(ScreenCase{"ByIdWithTheFirstScreenNamed", 0, false},
                      ScreenCase{"ByIdWithItsScreenNamed", 1, false},
                      ScreenCase{"ThroughRootWithItsScreenNamed", 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoScreens, TheDesktopProgramOpensOnTheScreenDisplayNames)
{
    Program program({"DISPLAY=" + screenName(1)});
    const Window window = second->waitForWindow("Tamberlo", 20.0);
    ASSERT_NE(window, 0u) << "no window on screen 1\n" << program.errorOutput();
    const WindowGeometry g = second->geometry(window);
    EXPECT_EQ(g.width, second->width()) << "not the size of screen 1";
    EXPECT_EQ(g.height, second->height()) << "not the size of screen 1";
    EXPECT_EQ(screen.waitForWindow("Tamberlo", 0.5), 0u) << "a window on screen 0";
    EXPECT_TRUE(waitUntil(20.0, [&] { return isDrawn(*second, {0, 0, second->width(), second->height()}); }))
        << program.errorOutput();
    second->key(window, "Escape");
    int code = -1;
    ASSERT_TRUE(program.waitForExit(20.0, &code));
    EXPECT_EQ(code, 0) << program.errorOutput();
}

}  // namespace
