// P pressed just before the picture goes (Esc, F1, the close, a signal, the
// window minimised) still gives one whole file per press, of the picture of
// the window it was pressed in. The keys go out together in one xdotool
// call with no delay between them, so they reach the program in one batch,
// before its next frame.
#include "client_area.h"
#include "frame_watch.h"
#include "on_test_display.h"
#include "process_stats.h"
#include "program.h"
#include "snapshot/png_bytes.h"
#include "waiting.h"
#include "window_control.h"
#include "window_manager.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string snapshotName(int width, int height, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, "snap_%03d_x_%03d_%d.png", width, height, number);
    return name;
}

// Everything in the program's directory but its own stdout and stderr files.
std::vector<std::string> filesMade(const Program& program)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(program.directory().c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name != "stderr.txt" && name != "stdout.txt")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

long long modifiedNs(const std::string& path)
{
    struct stat st{};
    stat(path.c_str(), &st);
    return st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

// A whole PNG of that size, titled with its own name, holding a drawn
// frame: hardly any of it the clear colour.
void expectSnapshot(const Program& program, const std::string& name, int width, int height)
{
    SCOPED_TRACE(name);
    const PngBytes png = readPngBytes(program.directory() + "/" + name);
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.width, width);
    EXPECT_EQ(png.height, height);
    EXPECT_EQ(png.texts.at("Title"), name);
    EXPECT_EQ(png.texts.at("Author"), "Orvandel");
    EXPECT_EQ(png.texts.at("Description"), "Kaleidoscope Snapshot");
    std::size_t clear = 0;
    for (std::size_t i = 0; i + 2 < png.rgb.size(); i += 3)
        clear += isClearColour(&png.rgb[i]) ? 1 : 0;
    EXPECT_LT(clear, png.rgb.size() / 3 / 50) << "not a drawn frame";
}

class SnapshotEnding : public OnTestDisplay {
protected:
    // The program's full-screen window, a few frames in.
    Window start(Program& program)
    {
        const Window window = screen.waitForWindow("Tamberlo", 20.0);
        EXPECT_NE(window, 0u) << program.errorOutput();
        EXPECT_TRUE(window == 0 || waitForFrames(window, 3, 20.0)) << "no frames drawn";
        return window;
    }

    // Ended by Esc or the close with 0, by a stop signal with that signal.
    void expectCleanExit(Program& program, int signal = 0)
    {
        int code = -1;
        ASSERT_TRUE(program.waitForExit(kSnapshotSeconds, &code)) << "the run did not end";
        EXPECT_EQ(code, signal == 0 ? 0 : -1000 - signal) << program.errorOutput();
        EXPECT_EQ(program.errorOutput().find("snapshot"), std::string::npos) << program.errorOutput();
    }
};

TEST_F(SnapshotEnding, PThenEscapeWritesTheFileBeforeTheRunEnds)
{
    Program program;
    const Window window = start(program);
    ASSERT_NE(window, 0u);
    screen.key(window, "--delay 0 p Escape");
    expectCleanExit(program);
    const std::string name = snapshotName(screen.width(), screen.height(), 1);
    EXPECT_EQ(filesMade(program), std::vector<std::string>{name});
    expectSnapshot(program, name, screen.width(), screen.height());
}

TEST_F(SnapshotEnding, FivePThenEscapeWriteFiveWholeFilesInOrder)
{
    Program program;
    const Window window = start(program);
    ASSERT_NE(window, 0u);
    screen.key(window, "--delay 0 p p p p p Escape");
    expectCleanExit(program);
    std::vector<std::string> want;
    for (int n = 1; n <= 5; ++n)
        want.push_back(snapshotName(screen.width(), screen.height(), n));
    std::vector<std::string> sorted = want;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(filesMade(program), sorted);
    for (int n = 0; n < 5; ++n) {
        expectSnapshot(program, want[n], screen.width(), screen.height());
        if (n > 0) {
            EXPECT_LE(modifiedNs(program.directory() + "/" + want[n - 1]),
                      modifiedNs(program.directory() + "/" + want[n]))
                << want[n] << " was saved before " << want[n - 1];
        }
    }
}

TEST_F(SnapshotEnding, PThenF1SavesTheFullScreenPicture)
{
    Program program;
    const Window window = start(program);
    ASSERT_NE(window, 0u);
    screen.key(window, "--delay 0 p F1");
    const Window framed = screen.waitForWindow("Tamberlo", 20.0, window);
    ASSERT_NE(framed, 0u) << program.errorOutput();
    ASSERT_TRUE(waitForFrames(framed, 3, 20.0)) << "no frames drawn in the framed window";
    screen.key(framed, "Escape");
    expectCleanExit(program);
    const std::string name = snapshotName(screen.width(), screen.height(), 1);
    EXPECT_EQ(filesMade(program), std::vector<std::string>{name}) << "not the full-screen window's picture";
    expectSnapshot(program, name, screen.width(), screen.height());
}

TEST_F(SnapshotEnding, PThenATerminationSignalWritesTheFile)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        Program program;
        const Window window = start(program);
        ASSERT_NE(window, 0u);
        screen.key(window, "p");
        kill(program.pid(), signal);
        expectCleanExit(program, signal);
        const std::string name = snapshotName(screen.width(), screen.height(), 1);
        EXPECT_EQ(filesMade(program), std::vector<std::string>{name});
        expectSnapshot(program, name, screen.width(), screen.height());
        screen.waitForWindowGone(window, 5.0);
    }
}

// Minimising is the window manager's business: this one runs with a real
// one. A minimised window has no focus, so P is sent to it directly.
TEST_F(SnapshotEnding, PWhileMinimisedThenCloseSavesAPictureOfTheWindow)
{
    WindowManager manager;
    ASSERT_TRUE(manager.isRunning()) << "openbox did not start (scripts/deps.sh test installs it)";
    WindowControl control;
    ASSERT_TRUE(control.isOpen());
    Program program;
    const Window first = start(program);
    ASSERT_NE(first, 0u);
    const Window framed = screen.toggleFullScreen(first, 20.0);
    ASSERT_NE(framed, 0u) << program.errorOutput();
    ASSERT_TRUE(waitForFrames(framed, 3, 20.0)) << "no frames drawn in the framed window";
    const WindowGeometry g = screen.geometry(framed);
    control.minimise(framed);
    ASSERT_TRUE(waitUntil(10.0, [&] { return control.isIconic(framed); })) << "the window manager did not minimise";
    // It has seen that it is minimised once it stops drawing.
    ASSERT_TRUE(waitUntilIdle(program.pid(), 10.0)) << "still drawing while minimised";

    const std::string command = "xdotool key --window " + std::to_string(framed) + " p";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string name = snapshotName(g.width, g.height, 1);
    EXPECT_TRUE(waitUntil(kSnapshotSeconds, [&] { return fileExists(program.directory() + "/" + name); }))
        << "nothing saved while minimised";
    screen.requestClose(framed);
    expectCleanExit(program);
    EXPECT_EQ(filesMade(program), std::vector<std::string>{name});
    expectSnapshot(program, name, g.width, g.height);
}

}  // namespace
