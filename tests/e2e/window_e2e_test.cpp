/*
 * Runs the program from start to exit and checks its windows in full screen and framed form, its
 * two ways of ending, and its behaviour without a display. Toggling replaces the window, so each
 * test carries on with the id that toggleFullScreen() returned. A missing window or a run that
 * does not end stops the test at once, while wrong geometry is reported and the test goes on.
 */
#include "running_program.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class WindowEndToEnd : public RunningProgram {
protected:
    void expectFullScreen(Window window)
    {
        const WindowGeometry g = screen.geometry(window);
        EXPECT_EQ(g.x, 0);
        EXPECT_EQ(g.y, 0);
        EXPECT_EQ(g.width, screen.width());
        EXPECT_EQ(g.height, screen.height());
        EXPECT_TRUE(screen.hasNetWmState(window, "_NET_WM_STATE_ABOVE")) << "full screen stays above the others";
    }

    void expectFramed(Window window)
    {
        const WindowGeometry g = screen.geometry(window);
        // The framed window leaves 8 pixels of width and 64 of height free: on a screen of 1280 by
        // 720 it is 1272 by 656.
        EXPECT_EQ(g.width, screen.width() - 8);
        EXPECT_EQ(g.height, screen.height() - 64);
        EXPECT_FALSE(screen.hasNetWmState(window, "_NET_WM_STATE_ABOVE"));
    }
};

TEST_F(WindowEndToEnd, StartsFullScreenTogglesWithF1AndExitsOnEscape)
{
    const Window first = start();
    ASSERT_NE(first, 0u);
    expectFullScreen(first);

    const Window framed = screen.toggleFullScreen(first, kStartSeconds);
    ASSERT_NE(framed, 0u) << program->errorOutput();
    // The new window can appear while the old one still exists, so its end is waited for
    // separately.
    EXPECT_TRUE(screen.waitForWindowGone(first, 5.0));
    expectFramed(framed);
    const WindowGeometry g = screen.geometry(framed);
    EXPECT_EQ(g.x, 0) << "no window manager here: the frame is the client area";
    EXPECT_EQ(g.y, 0);

    const Window again = screen.toggleFullScreen(framed, kStartSeconds);
    ASSERT_NE(again, 0u) << program->errorOutput();
    expectFullScreen(again);

    screen.key(again, "Escape");
    // Starting from -1 keeps an exit code that was never filled in from passing as 0.
    int code = -1;
    ASSERT_TRUE(program->waitForExit(10.0, &code)) << "Esc did not end the run";
    EXPECT_EQ(code, 0) << program->errorOutput();
    EXPECT_TRUE(screen.waitForWindowGone(again, 10.0));
}

TEST_F(WindowEndToEnd, ClosingTheWindowExitsWithZero)
{
    const Window first = start();
    ASSERT_NE(first, 0u);
    const Window framed = screen.toggleFullScreen(first, kStartSeconds);
    ASSERT_NE(framed, 0u) << program->errorOutput();
    screen.requestClose(framed);
    int code = -1;
    ASSERT_TRUE(program->waitForExit(10.0, &code)) << "the close request did not end the run";
    EXPECT_EQ(code, 0) << program->errorOutput();
}

TEST(NoDisplay, SaysWhyAndExitsNonZeroAtOnce)
{
    Program program({"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
    // Here the start value is 0, the one the test rejects, for the same reason.
    int code = 0;
    ASSERT_TRUE(program.waitForExit(10.0, &code)) << "hung without a display";
    EXPECT_NE(code, 0);
    EXPECT_NE(program.errorOutput().find("no display"), std::string::npos) << program.errorOutput();
}

}  // namespace
