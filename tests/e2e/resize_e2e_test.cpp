#include "client_area.h"
#include "frame_watch.h"
#include "running_program.h"
#include "snapshot/png_file.h"
#include "waiting.h"
#include "window_control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::string snapshotName(int width, int height, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, "/snap_%03d_x_%03d_%d.png", width, height, number);
    return name;
}

// The part of a saved frame in the clear colour: all of it when the
// projection is not finite, since then nothing at all is drawn.
double clearFraction(const PngFile& png)
{
    long clear = 0;
    for (size_t i = 0; i + 2 < png.rgb.size(); i += 3)
        clear += isClearColour(&png.rgb[i]) ? 1 : 0;
    return png.rgb.empty() ? 1.0 : clear / (png.rgb.size() / 3.0);
}

class ResizedWindow : public RunningProgram {
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(control.isOpen());
    }

    // Resizes the client area, waits until the server has done it and the
    // program has drawn frames since: the one under way at the resize may
    // be of the old size, and the server may report painting of its own;
    // the one after them has taken the new size.
    void resizeTo(Window window, int width, int height)
    {
        FrameWatch frames(window);
        ASSERT_TRUE(control.resize(window, width, height));
        ASSERT_TRUE(waitUntil(10.0, [&] {
            const WindowGeometry g = screen.geometry(window);
            return g.width == width && g.height == height;
        }));
        const int seen = frames.frames();
        ASSERT_TRUE(frames.waitForFrames(seen + 3, 20.0)) << "no frames drawn at " << width << " x " << height;
    }

    // P at the current size: the frame as the program drew it.
    PngFile snapshot(Window window, int width, int height)
    {
        screen.key(window, "p");
        const std::string path = program->directory() + snapshotName(width, height, ++snapshots);
        if (!waitUntil(kSnapshotSeconds, [&] { return fileExists(path); })) {
            PngFile missing;
            missing.error = "no snapshot " + path + " (the view is not that size)";
            return missing;
        }
        return readPng(path);
    }

    WindowControl control;
    int snapshots = 0;
};

TEST_F(ResizedWindow, DownToOnePixelAndBackTheViewFollowsAndStaysFinite)
{
    const Window first = start();
    ASSERT_NE(first, 0u);
    const Window framed = screen.toggleFullScreen(first, 20.0);
    ASSERT_NE(framed, 0u) << program->errorOutput();
    const WindowGeometry original = screen.geometry(framed);
    ASSERT_TRUE(waitForFrames(framed, 3, 20.0)) << "no frames drawn in the framed window";

    resizeTo(framed, 1, 1);
    // One pixel may happen to be a black one of the picture; a few frames
    // apart, not all of them are.
    bool isDrawn = false;
    for (int frame = 0; frame < 4 && !isDrawn; ++frame) {
        const PngFile dot = snapshot(framed, 1, 1);
        ASSERT_TRUE(dot.isRead) << dot.error << "\n" << program->errorOutput();
        isDrawn = clearFraction(dot) == 0.0;
    }
    EXPECT_TRUE(isDrawn) << "nothing drawn at 1 x 1";

    // X has no window of height 0 and refuses it; one row is as near as it gets.
    EXPECT_FALSE(control.resize(framed, original.width, 0)) << "the server took a height of 0";
    resizeTo(framed, original.width, 1);
    const PngFile row = snapshot(framed, original.width, 1);
    ASSERT_TRUE(row.isRead) << row.error << "\n" << program->errorOutput();
    EXPECT_LT(clearFraction(row), 0.1) << "nothing drawn in a window one row high";

    resizeTo(framed, original.width, original.height);
    const double clear = clearFraction(screen, framed);
    std::printf("clear colour in the client area after coming back: %.4f\n", clear);
    EXPECT_LT(clear, 0.02) << "the picture does not fill the client area again";
    const PngFile back = snapshot(framed, original.width, original.height);
    EXPECT_TRUE(back.isRead) << back.error;

    ASSERT_TRUE(program->isRunning()) << program->errorOutput();
    screen.key(framed, "Escape");
    int code = -1;
    ASSERT_TRUE(program->waitForExit(20.0, &code));
    EXPECT_EQ(code, 0) << program->errorOutput();
}

}  // namespace
