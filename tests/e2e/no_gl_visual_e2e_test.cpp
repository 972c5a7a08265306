// A window whose visual has no GL, on a display that has GL: the test
// server's second X screen is 15 bits deep (XVFB_SCREEN_1), and Mesa gives
// its default visual, the one of its root window, no GL. Its GL is made to
// name itself as a GPU's (Mesa's own force_gl_renderer), so that auto takes
// GL, as on a machine with a graphics card, before it meets the window.
#include "on_test_display.h"
#include "program.h"
#include "test_window.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

// Last: its macros would spoil the test framework's names.
#include <X11/Xlib.h>

namespace {

const char* const kGpuGl = "force_gl_renderer=Radeon RX 6600 (navi23)";

struct VisualCase {
    const char* name;
    const char* renderer;
    const char* line;  // on stderr
    bool draws;        // else it exits with 1
};

void PrintTo(const VisualCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowWithoutGl : public OnTestDisplay, public ::testing::WithParamInterface<VisualCase> {
protected:
    void SetUp() override
    {
        OnTestDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        ASSERT_GE(ScreenCount(display), 2) << "XVFB_SCREEN_1 gives the test server its second screen";
        ASSERT_EQ(DefaultDepth(display, 1), 15) << "the second screen must be 15 bits deep";
        secondRoot = RootWindow(display, 1);
        XCloseDisplay(display);
        // The helpers open whatever DISPLAY names: ":7" is pointed at ":7.1".
        const std::string named = std::getenv("DISPLAY");
        const size_t dot = named.find('.', named.rfind(':'));
        setenv("DISPLAY", (named.substr(0, dot) + ".1").c_str(), 1);
        second = std::make_unique<X11Screen>();
        setenv("DISPLAY", named.c_str(), 1);
        ASSERT_TRUE(second->isOpen());
    }

    Window secondRoot = 0;
    std::unique_ptr<X11Screen> second;
};

TEST_P(WindowWithoutGl, AutoDrawsItOnTheCpuAndGlAskedForNamesTheWayOut)
{
    const VisualCase c = GetParam();
    Program program({kGpuGl}, {"--window-id", std::to_string(secondRoot), "--renderer", c.renderer});
    if (c.draws) {
        const WindowGeometry area{0, 0, second->width(), second->height()};
        EXPECT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(*second, area); }))
            << "no kaleidoscope drawn\n" << program.errorOutput();
        EXPECT_TRUE(program.isRunning()) << program.errorOutput();
        kill(program.pid(), SIGTERM);
    }
    int code = -1;
    ASSERT_TRUE(program.waitForExit(20.0, &code)) << "still running";
    if (!c.draws) {
        EXPECT_EQ(code, 1) << program.errorOutput();
    }
    EXPECT_NE(program.errorOutput().find(") without OpenGL\n"), std::string::npos) << program.errorOutput();
    EXPECT_NE(program.errorOutput().find(c.line), std::string::npos) << program.errorOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, WindowWithoutGl,
    ::testing::Values(
        VisualCase{"Auto", "auto", "tamberlo: no OpenGL for the window: drawing on the CPU instead\n", true},
        VisualCase{"Gl", "gl", "tamberlo: without OpenGL, --renderer cpu draws the kaleidoscope\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
