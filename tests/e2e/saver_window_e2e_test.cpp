#include "client_area.h"
#include "frame_watch.h"
#include "on_test_display.h"
#include "program.h"
#include "test_window.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

namespace {

bool hasSnapshot(const std::string& directory)
{
    DIR* dir = opendir(directory.c_str());
    bool found = false;
    while (dirent* entry = dir != nullptr ? readdir(dir) : nullptr)
        found = found || std::string(entry->d_name).rfind("snap_", 0) == 0;
    if (dir != nullptr)
        closedir(dir);
    return found;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each drawn by GL and by the CPU renderer: auto takes the CPU on a
// software GL such as the tests', so GL is asked for by name.
class SaverWindow : public OnTestDisplayWithParam<std::string> {
protected:
    std::vector<std::string> drawingInto(const std::string& window) const
    {
        return {"--window-id", window, "--renderer", GetParam()};
    }
};

// The window a screen saver hands over, with another window partly above it.
TEST_P(SaverWindow, DrawsInsideTheWindowOnlyFollowsItsGrowthIgnoresKeysAndEndsWithIt)
{
    TestWindow target(40, 60, 320, 240);
    TestWindow above(300, 250, 200, 150);
    ASSERT_TRUE(target.isOpen() && above.isOpen());
    int width = 0, height = 0;
    const std::vector<unsigned char> before = screen.screenshot(&width, &height);
    const std::vector<Window> stacking = target.stacking();

    Program program({}, drawingInto(target.hexId()));
    const WindowGeometry visible{40, 60, 260, 190};
    ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(screen, visible); })) << program.errorOutput();
    const std::vector<unsigned char> drawn = screen.screenshot(&width, &height);
    long changedOutside = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inTarget = x >= 40 && x < 360 && y >= 60 && y < 300 && !(x >= 300 && y >= 250);
            const size_t at = (static_cast<size_t>(y) * width + x) * 3;
            if (!inTarget && (before[at] != drawn[at] || before[at + 1] != drawn[at + 1] || before[at + 2] != drawn[at + 2]))
                ++changedOutside;
        }
    }
    EXPECT_EQ(changedOutside, 0) << "pixels outside the window's visible part changed";
    EXPECT_TRUE(isUntouched(screen, {300, 250, 200, 150})) << "drawn over the window above";

    // Keys belong to the screen saver: no quit, no snapshot, no own window.
    // Frames drawn after them show that whatever reached the program of
    // them has been handled.
    for (const char* key : {"p", "F1", "t", "Escape"})
        screen.key(target.id(), key);
    EXPECT_TRUE(waitForFrames(target.id(), 3, 10.0)) << "no frames drawn after the keys";
    EXPECT_TRUE(program.isRunning()) << "a key ended the program";
    EXPECT_EQ(screen.waitForWindow("Tamberlo", 0.5), 0u) << "a window of its own appeared";
    EXPECT_FALSE(hasSnapshot(program.directory())) << "P wrote a snapshot";

    target.resize(560, 420);
    const WindowGeometry right{370, 70, 220, 170}, below{50, 410, 540, 60};
    EXPECT_TRUE(waitUntil(10.0, [&] { return isDrawn(screen, right) && isDrawn(screen, below); }))
        << "the area the window grew by is not drawn";
    const WindowGeometry g = target.geometry();
    EXPECT_EQ(g.x, 40);
    EXPECT_EQ(g.y, 60);
    EXPECT_EQ(g.width, 560);
    EXPECT_EQ(g.height, 420);
    EXPECT_TRUE(target.isMapped());
    EXPECT_EQ(target.title(), "a screen saver's window");
    EXPECT_EQ(target.stacking(), stacking) << "the stacking order changed";

    // One side at a time: the height alone, then the width alone. A view
    // that kept the old size would leave the clear colour in a band along
    // the top (GL counts from the bottom) or down the right.
    const struct {
        int width, height;
        WindowGeometry added;
    } sides[] = {{560, 460, {50, 485, 540, 30}}, {600, 460, {605, 70, 30, 400}}};
    for (const auto& side : sides) {
        SCOPED_TRACE(testing::Message() << side.width << " x " << side.height);
        target.resize(side.width, side.height);
        const WindowGeometry top{40, 60, side.width, 40};
        EXPECT_TRUE(waitUntil(10.0, [&] { return isDrawn(screen, side.added) && isDrawn(screen, top); }))
            << "the view does not fill the window";
        const WindowGeometry now = target.geometry();
        EXPECT_EQ(now.width, side.width);
        EXPECT_EQ(now.height, side.height);
    }

    const auto destroyed = std::chrono::steady_clock::now();
    target.destroy();
    int code = -1;
    // How soon is a benchmark figure (tamberlo-saver-end); here only that.
    ASSERT_TRUE(program.waitForExit(10.0, &code)) << "still running after its window was destroyed";
    std::printf("ended %.3f s after its window was destroyed\n", secondsSince(destroyed));
    EXPECT_EQ(code, 0) << program.errorOutput();
    EXPECT_EQ(program.errorOutput().find("X Error"), std::string::npos) << program.errorOutput();
}

TEST_P(SaverWindow, LeavesAnUnmappedWindowUnmapped)
{
    TestWindow hidden(0, 0, 200, 150, false);
    Program program({}, drawingInto(std::to_string(hidden.id())));
    pauseFor(3.0);
    EXPECT_TRUE(program.isRunning()) << program.errorOutput();
    EXPECT_FALSE(hidden.isMapped());
    EXPECT_EQ(screen.waitForWindow("Tamberlo", 0.5), 0u);
}

INSTANTIATE_TEST_SUITE_P(Saver, SaverWindow, ::testing::Values("gl", "cpu"),
                         [](const auto& info) { return info.param; });

struct SignalCase {
    int signal;
    const char* renderer;
};

void PrintTo(const SignalCase& c, std::ostream* out)
{
    *out << sigabbrev_np(c.signal) << " " << c.renderer;
}

class StopSignal : public OnTestDisplayWithParam<SignalCase> {};

TEST_P(StopSignal, EndsItByThatSignalAndUsr1DoesNot)
{
    TestWindow target(0, 0, 320, 240);
    Program program({}, {"--window-id", target.hexId(), "--renderer", GetParam().renderer});
    const WindowGeometry area{0, 0, 320, 240};
    ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(screen, area); })) << program.errorOutput();

    // Frames drawn after the signal show that it has been delivered.
    FrameWatch frames(target.id());
    kill(program.pid(), SIGUSR1);
    EXPECT_TRUE(frames.waitForFrames(3, 10.0)) << "no frames drawn after SIGUSR1";
    ASSERT_TRUE(program.isRunning()) << "SIGUSR1 ended it";
    EXPECT_TRUE(isDrawn(screen, area));

    const auto sent = std::chrono::steady_clock::now();
    kill(program.pid(), GetParam().signal);
    int code = -1;
    ASSERT_TRUE(program.waitForExit(10.0, &code)) << "still running after the signal";
    std::printf("ended %.3f s after signal %d\n", secondsSince(sent), GetParam().signal);
    EXPECT_EQ(code, -1000 - GetParam().signal) << "not ended by the signal\n" << program.errorOutput();
    // Left as it was given: the screen saver still shows it.
    EXPECT_TRUE(target.isMapped()) << "the window was unmapped on the way out";
    const WindowGeometry g = target.geometry();
    EXPECT_EQ(g.width, 320);
    EXPECT_EQ(g.height, 240);
}

INSTANTIATE_TEST_SUITE_P(Saver, StopSignal,
                         ::testing::Values(SignalCase{SIGTERM, "gl"}, SignalCase{SIGINT, "gl"}, SignalCase{SIGHUP, "gl"},
                                           SignalCase{SIGTERM, "cpu"}),
                         [](const auto& info) {
                             return std::string(sigabbrev_np(info.param.signal)) + "_" + info.param.renderer;
                         });

}  // namespace
