#include "program.h"
#include "snapshot/png_file.h"
#include "sway_session.h"
#include "waiting.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Share of pixels in which blue leads red by a clear margin: the backdrop's
// gradient wherever it shows.
double bluishShare(const std::vector<unsigned char>& rgb)
{
    if (rgb.empty())
        return 0.0;
    size_t bluish = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        bluish += rgb[i + 2] > rgb[i] + 24;
    return static_cast<double>(bluish) / (rgb.size() / 3);
}

std::string snapshotIn(const std::string& directory)
{
    std::string found;
    if (DIR* dir = opendir(directory.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::string(entry->d_name).rfind("snap_", 0) == 0)
                found = directory + "/" + entry->d_name;
        closedir(dir);
    }
    return found;
}

// Under the leak check, the options for the program's run on Wayland: the
// suite's suppressions and those of SDL's Wayland back end, in a file of
// their own in the directory. Nothing without the leak check.
std::vector<std::string> leakCheckOnWayland(const std::string& directory)
{
    const char* options = std::getenv("LSAN_OPTIONS");
    if (options == nullptr)
        return {};
    std::string text = options;
    const std::string key = "suppressions=";
    const size_t at = text.find(key);
    std::string suite;
    if (at != std::string::npos) {
        const size_t end = text.find(':', at);
        suite = text.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
        text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    const std::string file = directory + "/lsan.supp";
    std::ofstream out(file);
    for (const std::string& part : {suite, std::string(TAMBERLO_SDL_WAYLAND_SUPPRESSIONS)}) {
        std::ifstream in(part);
        out << in.rdbuf() << "\n";
    }
    return {"LSAN_OPTIONS=" + text + (text.empty() || text.back() == ':' ? "" : ":") + key + file};
}

// The program as a native Wayland client of sway: no X display at all;
// drawn by GL and by the CPU renderer (auto takes the CPU on a software GL
// such as the tests', so GL is asked for by name).
class WaylandEndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(WaylandEndToEnd, ShowsThePictureWritesASnapshotOnPAndExitsWithZeroWhenClosed)
{
    SwaySession sway;
    ASSERT_TRUE(sway.isRunning()) << sway.log();
    int width = 0, height = 0;
    const double before = bluishShare(sway.screenshot(&width, &height));
    ASSERT_EQ(width, SwaySession::kWidth) << sway.log();
    ASSERT_EQ(height, SwaySession::kHeight);

    std::vector<std::string> environment = {"DISPLAY=", std::string("WAYLAND_DISPLAY=") + SwaySession::kDisplay,
                                            "XDG_RUNTIME_DIR=" + sway.runtimeDirectory(), "SDL_VIDEODRIVER="};
    for (const std::string& entry : leakCheckOnWayland(sway.logDirectory()))
        environment.push_back(entry);
    Program program(environment, {"--renderer", GetParam()});
    ASSERT_TRUE(waitUntil(30.0, [&] { return sway.tree().find("\"name\": \"Tamberlo\"") != std::string::npos; }))
        << "no Tamberlo window in sway's tree\n"
        << program.errorOutput() << sway.log();
    // The run's seed is the calendar's. Swept over all 256 with
    // tamberlo-render, every run's picture is at least 0.34 bluish in its
    // first nine seconds (fly-through) and 0.13 up to 30 s (mirrored).
    double shown = 0.0;
    EXPECT_TRUE(waitUntil(20.0, [&] { return (shown = bluishShare(sway.screenshot(&width, &height))) > 0.2; }))
        << "the kaleidoscope does not show";
    std::printf("bluish share of the output: %.3f before the program, %.3f with it\n", before, shown);
    EXPECT_LT(before, 0.01);

    // The virtual keyboard needs a moment before the window has its focus.
    ASSERT_EQ(sway.client({"wtype", "-s", "1500", "p"}), 0) << sway.log();
    std::string snapshot;
    EXPECT_TRUE(waitUntil(kSnapshotSeconds, [&] { return !(snapshot = snapshotIn(program.directory())).empty(); }))
        << "P wrote no snapshot\n"
        << program.errorOutput();
    if (!snapshot.empty()) {
        const PngFile png = readPng(snapshot);
        ASSERT_TRUE(png.isRead) << png.error;
        std::printf("%s: %u x %u, bluish share %.3f\n", snapshot.substr(snapshot.rfind('/') + 1).c_str(), png.width,
                    png.height, bluishShare(png.rgb));
        EXPECT_EQ(png.width, static_cast<unsigned>(SwaySession::kWidth)) << "full screen is the whole output";
        EXPECT_EQ(png.height, static_cast<unsigned>(SwaySession::kHeight));
        EXPECT_GT(bluishShare(png.rgb), 0.1) << "not the kaleidoscope";
        size_t clear = 0;
        for (size_t i = 0; i + 2 < png.rgb.size(); i += 3)
            clear += png.rgb[i] == 0 && png.rgb[i + 1] == 0 && png.rgb[i + 2] == 0;
        EXPECT_LT(clear, png.rgb.size() / 3 / 50) << "not a drawn frame: the clear colour shows";
    }

    ASSERT_EQ(sway.client({"swaymsg", "kill"}), 0) << sway.log();
    int code = -1;
    ASSERT_TRUE(program.waitForExit(15.0, &code)) << "closing the window did not end the run\n"
                                                  << program.errorOutput();
    EXPECT_EQ(code, 0) << program.errorOutput();
}

INSTANTIATE_TEST_SUITE_P(Renderers, WaylandEndToEnd, ::testing::Values("gl", "cpu"),
                         [](const auto& info) { return info.param; });

}  // namespace
