// tamberlo.exe under Wine, driven as a user drives it: the picture on the
// screen, the keys, the framed window, the overlay, snapshots (also into a
// folder with a name in other scripts) and the refused screen saver.
#include "../snapshot/png_file.h"
#include "../e2e/screen_shooter.h"
#include "wine_test.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string desktopProgram()
{
    return windowsBuildFile("tamberlo.exe");
}

std::string systemCommandHelper()
{
    return windowsBuildFile("wine-system-command/system_command.exe");
}

// Pixels of exactly the overlay text's colour (0.5, 0.5, 0.75: 128, 128,
// 191) in the overlay's corner: overlay space is 640 x 480 over the whole
// view, and the lines start at x 50 with baselines from y 80 to 140. The
// colour stays current after the overlay, as designed, and tints the next
// frame's picture; the tinted pixels come near it, the text's are it.
std::vector<bool> overlayMask(const Pixels& shot)
{
    std::vector<bool> mask;
    for (int y = shot.height * 55 / 480; y < shot.height * 150 / 480; ++y)
        for (int x = shot.width * 40 / 640; x < shot.width * 400 / 640; ++x) {
            const unsigned char* p = shot.at(x, y);
            mask.push_back(p[0] == 128 && p[1] == 128 && p[2] == 191);
        }
    return mask;
}

long overlayPixels(const Pixels& shot)
{
    const std::vector<bool> mask = overlayMask(shot);
    return static_cast<long>(std::count(mask.begin(), mask.end(), true));
}

class DesktopProgram : public WineTest {
protected:
    // Starts tamberlo.exe in folder (empty: a fresh one) and waits for its
    // full-screen window and a picture in it that moves.
    Window start(const std::vector<std::string>& arguments, const std::string& folder = {})
    {
        if (!fs::exists(desktopProgram())) {
            ADD_FAILURE() << desktopProgram() << " is missing: scripts/windows.sh builds it";
            return 0;
        }
        program = std::make_unique<WineProgram>(*prefix, desktopProgram(), arguments, folder);
        const Window window = screen.waitForWindow("Tamberlo", kWineStartSeconds);
        EXPECT_NE(window, 0u) << program->errorOutput();
        if (window == 0)
            return 0;
        Pixels first;
        const bool isDrawn = waitUntil(kFirstPictureSeconds, [&] {
            first = screenPixels();
            return distinctColours(first) > 200;
        });
        EXPECT_TRUE(isDrawn) << "no picture: " << distinctColours(first) << " colours\n" << program->errorOutput();
        const bool moves = waitUntil(30.0, [&] { return screenPixels().rgb != first.rgb; });
        EXPECT_TRUE(moves) << "the picture stands still";
        return isDrawn && moves ? window : 0;
    }

    // Esc, and the exit status it gives.
    int endWithEscape(Window window)
    {
        screen.key(window, "Escape");
        int status = -1;
        EXPECT_TRUE(program->waitForExit(60.0, &status)) << "still running after Esc";
        return status;
    }

    std::unique_ptr<WineProgram> program;
};

class DesktopProgramRenderer : public DesktopProgram, public ::testing::WithParamInterface<const char*> {};

TEST_P(DesktopProgramRenderer, DrawsFullScreenAndEscEndsItWithZero)
{
    const Window window = start({"--renderer", GetParam()});
    ASSERT_NE(window, 0u);
    const WindowGeometry area = screen.geometry(window);
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 0);
    EXPECT_EQ(area.width, screen.width());
    EXPECT_EQ(area.height, screen.height());
    EXPECT_EQ(endWithEscape(window), 0) << program->errorOutput();
    EXPECT_TRUE(screen.waitForWindowGone(window, 30.0));
}

TEST_P(DesktopProgramRenderer, TShowsTheOverlayAndTAgainHidesIt)
{
    const Window window = start({"--renderer", GetParam()});
    ASSERT_NE(window, 0u);
    const long before = overlayPixels(screenPixels());
    screen.key(window, "t");
    // The four lines at 12 points and 96 DPI are some 1100 pixels.
    long shown = 0;
    EXPECT_TRUE(waitUntil(30.0, [&] { return (shown = overlayPixels(screenPixels())) > before + 700; }))
        << before << " overlay-coloured pixels before T, " << shown << " after";
    screen.key(window, "t");
    long hidden = shown;
    EXPECT_TRUE(waitUntil(30.0, [&] { return (hidden = overlayPixels(screenPixels())) < before + 100; }))
        << hidden << " overlay-coloured pixels after the second T";
    std::printf("overlay-coloured pixels: %ld before T, %ld shown, %ld hidden again\n", before, shown, hidden);
    EXPECT_EQ(endWithEscape(window), 0) << program->errorOutput();
}

TEST_P(DesktopProgramRenderer, F1GivesTheFramedWindowAndF1AgainFullScreen)
{
    const Window window = start({"--renderer", GetParam()});
    ASSERT_NE(window, 0u);
    const Window framed = screen.toggleFullScreen(window, kWineStartSeconds);
    ASSERT_NE(framed, 0u) << program->errorOutput();
    const WindowGeometry frame = screen.geometry(framed);
    // 8 pixels narrower and 64 shorter than the desktop, below its frame.
    EXPECT_EQ(frame.width, screen.width() - 8);
    EXPECT_EQ(frame.height, screen.height() - 64);
    EXPECT_GT(frame.y, 0) << "no title bar above the client area";
    EXPECT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return distinctColours(windowPixels(framed)) > 200; }))
        << "nothing drawn in the framed window";
    const Window full = screen.toggleFullScreen(framed, kWineStartSeconds);
    ASSERT_NE(full, 0u) << program->errorOutput();
    const WindowGeometry area = screen.geometry(full);
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 0);
    EXPECT_EQ(area.width, screen.width());
    EXPECT_EQ(area.height, screen.height());
    EXPECT_EQ(endWithEscape(full), 0) << program->errorOutput();
}

INSTANTIATE_TEST_SUITE_P(Renderers, DesktopProgramRenderer, ::testing::Values("gl", "cpu"));

// GL's display lists and the CPU's glyphs come from the same GDI font: the
// same four lines, pixel for pixel, the spaces between the words included.
TEST_F(DesktopProgram, BothRenderersDrawTheSameOverlayText)
{
    std::vector<bool> masks[2];
    const char* renderers[] = {"gl", "cpu"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(renderers[i]);
        // The count held, so that both show the same numbers.
        const Window window = start({"--renderer", renderers[i], "--reflections", "24"});
        ASSERT_NE(window, 0u);
        screen.key(window, "t");
        ASSERT_TRUE(waitUntil(30.0, [&] {
            masks[i] = overlayMask(screenPixels());
            return std::count(masks[i].begin(), masks[i].end(), true) > 700;
        })) << "no overlay";
        EXPECT_EQ(endWithEscape(window), 0) << program->errorOutput();
        program.reset();
    }
    long differing = 0;
    for (size_t k = 0; k < masks[0].size() && k < masks[1].size(); ++k)
        differing += masks[0][k] != masks[1][k];
    EXPECT_EQ(differing, 0) << "of " << std::count(masks[0].begin(), masks[0].end(), true) << " text pixels";
}

// At 150 % (144 pixels an inch) the overlay's 12 points are 24 pixels
// high, not 16: half as large again each way, the window still the
// screen's own pixels.
TEST_F(DesktopProgram, TheOverlaysTextFollowsTheDisplaysDpi)
{
    ASSERT_EQ(prefix->run("reg", {"add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                                  "144", "/f"},
                          kWineStartSeconds),
              0);
    const Window window = start({"--renderer", "cpu", "--reflections", "24"});
    ASSERT_NE(window, 0u);
    const WindowGeometry area = screen.geometry(window);
    EXPECT_EQ(area.width, screen.width());
    EXPECT_EQ(area.height, screen.height());
    screen.key(window, "t");
    long shown = 0;
    // Some 1100 text pixels at 96 DPI, about 2.25 times as many at 144.
    EXPECT_TRUE(waitUntil(30.0, [&] { return (shown = overlayPixels(screenPixels())) > 2000; }))
        << shown << " text pixels";
    std::printf("text pixels at 144 DPI: %ld\n", shown);
    EXPECT_EQ(endWithEscape(window), 0) << program->errorOutput();
}

struct ArgumentCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* output;  // on stdout
    const char* error;   // found on stderr
};

void PrintTo(const ArgumentCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopProgramArguments : public DesktopProgram, public ::testing::WithParamInterface<ArgumentCase> {};

// The wide command line reaches the program as UTF-8, and what it says goes
// to the streams it was given, though it is a GUI program, with Windows'
// line ends.
TEST_P(DesktopProgramArguments, AreReadAsUtf8AndAnsweredOnTheStandardStreams)
{
    const ArgumentCase& c = GetParam();
    ASSERT_TRUE(fs::exists(desktopProgram())) << desktopProgram() << " is missing: scripts/windows.sh builds it";
    WineProgram run(*prefix, desktopProgram(), c.arguments);
    int status = -1;
    ASSERT_TRUE(run.waitForExit(kWineStartSeconds, &status));
    EXPECT_EQ(status, c.status) << run.errorOutput();
    EXPECT_EQ(run.output(), c.output);
    EXPECT_NE(run.errorOutput().find(c.error), std::string::npos) << run.errorOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, DesktopProgramArguments,
    ::testing::Values(ArgumentCase{"Version", {"--version"}, 0, "tamberlo " TAMBERLO_VERSION "\r\n", ""},
                      ArgumentCase{"OtherScripts", {"Grüße 日本"}, 2, "", "tamberlo: unexpected argument 'Grüße 日本'\r\n"},
                      ArgumentCase{"BadValue", {"--renderer", "wärme"}, 2, "", "'wärme'"}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

struct SnapshotCase {
    const char* name;
    const char* renderer;
    const char* folder;
    // Mean difference per channel from the nearest screen; the CPU's frame
    // reaches the screen as it is.
    double allowedDifference;
};

void PrintTo(const SnapshotCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopProgramSnapshot : public DesktopProgram, public ::testing::WithParamInterface<SnapshotCase> {};

TEST_P(DesktopProgramSnapshot, PWritesThePictureOnScreenIntoTheWorkingFolder)
{
    const SnapshotCase& c = GetParam();
    const fs::path folder = fs::temp_directory_path() / ("tamberlo-wine-" + std::to_string(getpid())) / c.folder;
    fs::create_directories(folder);
    // Five frames a second: each stays up long enough for the shots.
    const Window window = start({"--renderer", c.renderer, "--delay", "200000"}, folder.string());
    ASSERT_NE(window, 0u);
    char name[64];
    std::snprintf(name, sizeof name, "snap_%03d_x_%03d_1.png", screen.width(), screen.height());
    const fs::path file = folder / name;
    ScreenShooter shooter(1);
    ASSERT_TRUE(waitUntil(10.0, [&] { return shooter.taken() > 0; })) << "no screenshot";
    screen.key(window, "p");
    const bool isSaved = waitUntil(kSnapshotSeconds, [&] { return fs::exists(file); });
    // The frame is shown once its snapshot has been handed over: a second
    // of screens after the file is there (five frames) holds it.
    const int takenWhenSaved = shooter.taken();
    pauseFor(1.0);
    waitUntil(10.0, [&] { return shooter.taken() >= takenWhenSaved + 10; });
    shooter.stop();
    ASSERT_TRUE(isSaved) << file << "\n" << program->errorOutput();
    EXPECT_EQ(endWithEscape(window), 0) << program->errorOutput();

    const PngFile png = readPng(file.string());
    ASSERT_TRUE(png.isRead) << png.error;
    ASSERT_EQ(static_cast<int>(png.width), screen.width());
    ASSERT_EQ(static_cast<int>(png.height), screen.height());
    double nearest = 1e9;
    for (const std::vector<unsigned char>& shot : shooter.shots())
        nearest = std::min(nearest, meanDifference(png.rgb, shot));
    std::printf("%zu different screens; the nearest %.3f from the snapshot\n", shooter.shots().size(), nearest);
    EXPECT_LE(nearest, c.allowedDifference) << "no screen showed the saved frame";
    // Nothing but the snapshot: its temporary file is gone.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
    fs::remove_all(folder.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Folders, DesktopProgramSnapshot,
                         ::testing::Values(SnapshotCase{"CpuPlainFolder", "cpu", "plain", 0.0},
                                           SnapshotCase{"CpuFolderInOtherScripts", "cpu", "Schnappschüsse 日本 ☃", 0.0},
                                           SnapshotCase{"GlFolderInOtherScripts", "gl", "Снимки ελληνικά", 3.0}),
                         [](const ::testing::TestParamInfo<SnapshotCase>& info) { return info.param.name; });

struct CommandCase {
    const char* name;
    const char* wParam;
};

void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopProgramSystemCommand : public DesktopProgram, public ::testing::WithParamInterface<CommandCase> {};

// Wine's DefWindowProc does nothing for a plain SC_SCREENSAVE, but answers
// one with a low bit set (its own "About Wine") with a dialog; what the
// window procedure swallows opens nothing. Windows itself starts the
// screen saver for such a command.
TEST_P(DesktopProgramSystemCommand, ScreenSaverAndMonitorPowerDownAreSwallowed)
{
    ASSERT_TRUE(fs::exists(systemCommandHelper())) << systemCommandHelper() << " is missing: scripts/windows.sh builds it";
    {
        // The dialog is what a window that leaves the command alone gives;
        // waited for as long as a loaded machine may take to show it.
        WineProgram plain(*prefix, systemCommandHelper(), {"--beside", "Plain Window", "0xF141", "60"});
        int status = -1;
        ASSERT_TRUE(plain.waitForExit(kWineStartSeconds, &status));
        ASSERT_EQ(status, 0) << plain.output();
        ASSERT_NE(plain.output().find("others 1"), std::string::npos) << plain.output();
    }
    const Window window = start({"--renderer", "cpu"});
    ASSERT_NE(window, 0u);
    WineProgram sender(*prefix, systemCommandHelper(), {"Tamberlo", GetParam().wParam});
    int status = -1;
    ASSERT_TRUE(sender.waitForExit(kWineStartSeconds, &status));
    EXPECT_EQ(status, 0) << sender.output();
    EXPECT_NE(sender.output().find("others 0"), std::string::npos) << sender.output();
    EXPECT_TRUE(program->isRunning());
    EXPECT_EQ(endWithEscape(window), 0) << program->errorOutput();
}

INSTANTIATE_TEST_SUITE_P(Commands, DesktopProgramSystemCommand,
                         ::testing::Values(CommandCase{"ScreenSave", "0xF140"}, CommandCase{"ScreenSaveLowBits", "0xF141"},
                                           CommandCase{"MonitorPower", "0xF170"},
                                           CommandCase{"MonitorPowerLowBits", "0xF172"}),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// The other system commands keep their default handling: the close command
// comes back as WM_CLOSE and ends the run.
TEST_F(DesktopProgram, TheSystemCloseCommandEndsTheRunWithZero)
{
    ASSERT_TRUE(fs::exists(systemCommandHelper())) << systemCommandHelper() << " is missing: scripts/windows.sh builds it";
    const Window window = start({"--renderer", "cpu"});
    ASSERT_NE(window, 0u);
    WineProgram sender(*prefix, systemCommandHelper(), {"Tamberlo", "0xF060"});
    int status = -1;
    ASSERT_TRUE(sender.waitForExit(kWineStartSeconds, &status));
    EXPECT_EQ(status, 0) << sender.output();
    ASSERT_TRUE(program->waitForExit(60.0, &status)) << "still running after SC_CLOSE";
    EXPECT_EQ(status, 0) << program->errorOutput();
}

}  // namespace
