#include "client_area.h"
#include "frame_watch.h"
#include "process_stats.h"
#include "running_program.h"
#include "waiting.h"
#include "window_control.h"
#include "window_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double cpuOver(pid_t pid, double seconds)
{
    const double before = cpuSeconds(pid);
    pauseFor(seconds);
    return cpuSeconds(pid) - before;
}

int framesOver(Window window, double seconds)
{
    FrameWatch watch(window);
    pauseFor(seconds);
    return watch.frames();
}

// A drawing window shows a stream of frames, not the odd redraw; a sixth
// of the designed 24 a second leaves room for a loaded machine. Frames, not
// CPU time: a fast renderer costs too little to stand out from waiting.
constexpr int kDrawingFrames = 12;

// Minimising is the window manager's business, so this one runs with a real
// one. The framed window is minimised, resized while hidden, and restored.
using MinimisedWindow = RunningProgram;

TEST_F(MinimisedWindow, RendersNothingAndResumesAtTheNewSizeWhenRestored)
{
    WindowManager manager;
    ASSERT_TRUE(manager.isRunning()) << "openbox did not start (scripts/deps.sh test installs it)";
    WindowControl control;
    ASSERT_TRUE(control.isOpen());

    const Window first = start();
    ASSERT_NE(first, 0u);
    const Window framed = screen.toggleFullScreen(first, 20.0);
    ASSERT_NE(framed, 0u) << program->errorOutput();
    ASSERT_TRUE(waitForFrames(framed, 3, 20.0)) << "no frames drawn in the framed window";
    const int rendering = framesOver(framed, 3.0);

    control.minimise(framed);
    ASSERT_TRUE(waitUntil(10.0, [&] { return control.isIconic(framed); })) << "the window manager did not minimise";
    // Quiet once it has seen that it is minimised and the driver's threads
    // have settled; never, if it keeps drawing.
    ASSERT_TRUE(waitUntilIdle(program->pid(), 10.0)) << "a minimised window keeps the process busy";
    const double minimised = cpuOver(program->pid(), 3.0);

    const int width = 640, height = 400;
    ASSERT_TRUE(control.resize(framed, width, height));
    ASSERT_TRUE(waitUntil(10.0, [&] {
        const WindowGeometry g = screen.geometry(framed);
        return g.width == width && g.height == height;
    })) << "the server did not resize the minimised window";
    const double resizedWhileMinimised = cpuOver(program->pid(), 3.0);
    control.activate(framed);
    ASSERT_TRUE(waitUntil(10.0, [&] { return !control.isIconic(framed); })) << "the window did not come back";
    ASSERT_TRUE(waitUntil(10.0, [&] {
        const WindowGeometry g = screen.geometry(framed);
        return g.width == width && g.height == height;
    }));
    ASSERT_TRUE(waitForFrames(framed, 3, 20.0)) << "no frames drawn after the restore";
    const int restored = framesOver(framed, 3.0);
    const double clear = clearFraction(screen, framed);

    screen.key(framed, "p");
    char name[64];
    std::snprintf(name, sizeof name, "/snap_%03d_x_%03d_1.png", width, height);
    const bool snapped = waitUntil(kSnapshotSeconds, [&] { return fileExists(program->directory() + name); });

    std::printf("over 3 s: %d frames rendering, CPU minimised %.2f s, resized while minimised %.2f s, "
                "%d frames restored; clear colour after restore %.4f\n",
                rendering, minimised, resizedWhileMinimised, restored, clear);
    // A blocked wait costs nothing; 0.15 s in 3 s (5 % of a core) leaves room
    // for the odd event and the driver's threads settling.
    EXPECT_LT(minimised, 0.15) << "a minimised window keeps the process busy";
    EXPECT_LT(resizedWhileMinimised, 0.15) << "a size change while minimised started rendering";
    EXPECT_GE(rendering, kDrawingFrames) << "the framed window is not drawn continuously";
    EXPECT_GE(restored, kDrawingFrames) << "rendering did not resume";
    EXPECT_LT(clear, 0.02) << "the picture does not fill the restored client area";
    EXPECT_TRUE(snapped) << "the frame after restoring is not " << width << " x " << height;

    screen.key(framed, "Escape");
    int code = -1;
    ASSERT_TRUE(program->waitForExit(20.0, &code));
    EXPECT_EQ(code, 0) << program->errorOutput();
}

// Ended while minimised, the program waits in SDL, which wakes itself with
// a message to the window that the end then destroys. However late the
// message reaches the server, the end is clean.
struct MinimisedEnd {
    const char* name;
    bool snapshotFirst;
};

void PrintTo(const MinimisedEnd& c, std::ostream* out)
{
    *out << c.name;
}

class MinimisedEnding : public RunningProgram, public ::testing::WithParamInterface<MinimisedEnd> {};

TEST_P(MinimisedEnding, ExitsWithZeroAndNoXErrorThoughTheWakeUpArrivesAfterTheWindowWent)
{
    WindowManager manager;
    ASSERT_TRUE(manager.isRunning()) << "openbox did not start (scripts/deps.sh test installs it)";
    WindowControl control;
    ASSERT_TRUE(control.isOpen());
    const char* preload = std::getenv("LD_PRELOAD");
    const Window first = start({"LD_PRELOAD=" + (preload != nullptr ? preload + std::string(" ") : std::string()) +
                                TAMBERLO_LATE_WAKEUP});
    ASSERT_NE(first, 0u);
    const Window framed = screen.toggleFullScreen(first, 20.0);
    ASSERT_NE(framed, 0u) << program->errorOutput();
    const WindowGeometry g = screen.geometry(framed);
    control.minimise(framed);
    ASSERT_TRUE(waitUntil(10.0, [&] { return control.isIconic(framed); })) << "the window manager did not minimise";
    // Quiet: waiting in SDL, where what comes next makes it wake itself.
    ASSERT_TRUE(waitUntilIdle(program->pid(), 10.0)) << "still drawing while minimised";

    if (GetParam().snapshotFirst) {
        // No focus while minimised: the key goes to the window directly.
        ASSERT_EQ(std::system(("xdotool key --window " + std::to_string(framed) + " p").c_str()), 0);
        char name[64];
        std::snprintf(name, sizeof name, "/snap_%03d_x_%03d_1.png", g.width, g.height);
        EXPECT_TRUE(waitUntil(kSnapshotSeconds, [&] { return fileExists(program->directory() + name); }))
            << "P while minimised saved nothing";
        ASSERT_TRUE(waitUntilIdle(program->pid(), 10.0)) << "busy after the snapshot";
    }
    screen.requestClose(framed);
    int code = -1;
    ASSERT_TRUE(program->waitForExit(20.0, &code)) << "the close did not end the run";
    const std::string errors = program->errorOutput();
    EXPECT_EQ(code, 0) << errors;
    EXPECT_EQ(errors.find("X Error"), std::string::npos) << errors;
    EXPECT_NE(errors.find("late_wakeup: the wake-up message is held back"), std::string::npos)
        << "SDL sent no wake-up to hold back: the fault was not made\n" << errors;
}

INSTANTIATE_TEST_SUITE_P(Minimised, MinimisedEnding,
                         ::testing::Values(MinimisedEnd{"Close", false}, MinimisedEnd{"PThenClose", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
