// A display of two X screens (XVFB_SCREEN_1 gives the test server its
// second one): a window on either is drawn into, whichever screen DISPLAY
// names, and the desktop program opens on the screen DISPLAY names.
#include "on_test_display.h"
#include "program.h"
#include "test_window.h"
#include "unprivileged.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <tuple>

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

// Each drawn by GL and by the CPU renderer: auto takes the CPU on a
// software GL, and only GL needs a context made for the window's screen.
const auto kRenderers = ::testing::Values("gl", "cpu");

class WindowOnTheSecondScreen : public TwoScreens,
                                public ::testing::WithParamInterface<std::tuple<ScreenCase, const char*>> {};

TEST_P(WindowOnTheSecondScreen, IsDrawn)
{
    const ScreenCase& c = std::get<0>(GetParam());
    const std::string renderer = std::get<1>(GetParam());
    const auto target = onScreen<SecondScreenWindow>(1);
    ASSERT_TRUE(target->isOpen());
    std::vector<std::string> arguments =
        c.throughRoot ? std::vector<std::string>{"--root"} : std::vector<std::string>{"--window-id", target->hexId()};
    arguments.insert(arguments.end(), {"--renderer", renderer});
    Program program({"DISPLAY=" + screenName(c.namedScreen), "XSCREENSAVER_WINDOW=" + target->hexId()},
                    arguments);
    const WindowGeometry area{30, 40, 320, 240};
    EXPECT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(*second, area); }))
        << "the window on screen 1 is not drawn\n" << program.errorOutput();
    EXPECT_TRUE(program.isRunning()) << program.errorOutput();
    kill(program.pid(), SIGTERM);
    int code = 0;
    ASSERT_TRUE(program.waitForExit(20.0, &code));
    EXPECT_EQ(code, -1000 - SIGTERM) << program.errorOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Saver, WindowOnTheSecondScreen,
    ::testing::Combine(::testing::Values(ScreenCase{"ByIdWithTheFirstScreenNamed", 0, false},
                                         ScreenCase{"ByIdWithItsScreenNamed", 1, false},
                                         ScreenCase{"ThroughRootWithItsScreenNamed", 1, true}),
                       kRenderers),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
    });

class TwoScreensDrawnBy : public TwoScreens, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Renderer, TwoScreensDrawnBy, kRenderers,
                         [](const auto& info) { return std::string(info.param); });

TEST_P(TwoScreensDrawnBy, TheDesktopProgramOpensOnTheScreenDisplayNames)
{
    Program program({"DISPLAY=" + screenName(1)}, {"--renderer", GetParam()});
    const Window window = second->waitForWindow("Tamberlo", 20.0);
    ASSERT_NE(window, 0u) << "no window on screen 1\n" << program.errorOutput();
    const WindowGeometry g = second->geometry(window);
    EXPECT_EQ(g.width, second->width()) << "not the size of screen 1";
    EXPECT_EQ(g.height, second->height()) << "not the size of screen 1";
    EXPECT_EQ(screen.waitForWindow("Tamberlo", 0.5), 0u) << "a window on screen 0";
    EXPECT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(*second, {0, 0, second->width(), second->height()}); }))
        << program.errorOutput();
    second->key(window, "Escape");
    int code = -1;
    ASSERT_TRUE(program.waitForExit(20.0, &code));
    EXPECT_EQ(code, 0) << program.errorOutput();
}

// XScreenSaver runs one display mode for each screen, each with DISPLAY
// naming its screen and a window of its own there.
TEST_P(TwoScreensDrawnBy, XScreenSaverHasItDrawnOnEveryScreen)
{
    ASSERT_EQ(std::system("command -v xscreensaver >/dev/null 2>&1"), 0)
        << "scripts/deps.sh test installs xscreensaver";
    UnprivilegedHome home;
    const pid_t daemon = home.startXScreenSaver("--root --renderer " + std::string(GetParam()));
    ASSERT_NE(daemon, 0) << home.text("xscreensaver.log");
    ASSERT_EQ(home.run({"xscreensaver-command", "-activate"}), 0);

    const std::vector<pid_t> modes = waitForDisplayModes(home, 2, 20.0);
    EXPECT_EQ(modes.size(), 2u) << "display modes running\n" << home.text("xscreensaver.log");
    bool seen[2] = {false, false};
    for (const pid_t mode : modes) {
        const std::string named = environmentOf(mode, "DISPLAY");
        const int number = named.size() > 2 && named.compare(named.size() - 2, 2, ".1") == 0 ? 1 : 0;
        SCOPED_TRACE("the display mode on screen " + std::to_string(number));
        seen[number] = true;
        X11Screen& on = number == 1 ? *second : screen;
        const WindowGeometry area = on.geometry(std::strtoul(environmentOf(mode, "XSCREENSAVER_WINDOW").c_str(),
                                                             nullptr, 0));
        EXPECT_GT(area.width, 0) << "no window of its screen in XSCREENSAVER_WINDOW";
        EXPECT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(on, area); })) << home.text("xscreensaver.log");
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "not one display mode on each screen";
    EXPECT_EQ(home.text("xscreensaver.log").find("crashed"), std::string::npos) << home.text("xscreensaver.log");
    EXPECT_EQ(processesOf(home.program()).size(), 2u) << home.text("xscreensaver.log");

    home.run({"xscreensaver-command", "-deactivate"});
    kill(daemon, SIGTERM);
    reapWithin(daemon, 20.0);
}

}  // namespace
