// tamberlo-render.exe under Wine draws what the Linux build's tamberlo-render
// draws for the same seed, time and size, with either renderer.
#include "../snapshot/png_file.h"
#include "wine_test.h"
#include "wine_process.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct RenderCase {
    // Becomes the test's name suffix and part of its folder's name, so it must be unique among the
    // cases and hold only letters and digits.
    const char* name;
    const char* renderer;
    const char* seed;
    const char* time;
    const char* size;
};

class RenderAgreement : public WineTest, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(RenderAgreement, TheWindowsBuildDrawsTheLinuxBuildsFrame)
{
    const RenderCase& c = GetParam();
    const std::string windowsTool = windowsBuildFile("tools/tamberlo-render.exe");
    ASSERT_TRUE(fs::exists(windowsTool)) << windowsTool << " is missing: scripts/windows.sh builds it";
    // The process id and case name keep simultaneous runs apart. A failed ASSERT returns before
    // the folder is removed, so its pictures stay for inspection; a failed EXPECT does not keep
    // them.
    const fs::path folder = fs::temp_directory_path() / ("tamberlo-render-" + std::to_string(getpid()) + "-" + c.name);
    fs::create_directories(folder);
    // Both programs get this one list, and only the output path added after it differs.
    const std::vector<std::string> options = {"--renderer", c.renderer, "--seed", c.seed, "--time", c.time,
                                              "--size", c.size};

    std::vector<std::string> linux = {TAMBERLO_LINUX_RENDER};
    linux.insert(linux.end(), options.begin(), options.end());
    linux.push_back((folder / "linux.png").string());
    ASSERT_EQ(runHostCommand(linux, {}, 120.0), 0) << "the Linux build's tamberlo-render failed";

    // Written by its full name into a folder named in other scripts.
    const fs::path out = folder / "Ausgabe ☃ 日本" / "windows.png";
    fs::create_directories(out.parent_path());
    std::vector<std::string> windows = options;
    windows.push_back(WinePrefix::windowsPath(out.string()));
    ASSERT_EQ(prefix->run(windowsTool, windows, kWineStartSeconds, folder.string()), 0)
        << "tamberlo-render.exe failed";

    const PngFile mine = readPng((folder / "linux.png").string());
    const PngFile theirs = readPng(out.string());
    ASSERT_TRUE(mine.isRead) << mine.error;
    ASSERT_TRUE(theirs.isRead) << theirs.error;
    // The sizes must agree before the loop below, which indexes both pictures by the Linux one's
    // length.
    ASSERT_EQ(mine.width, theirs.width);
    ASSERT_EQ(mine.height, theirs.height);
    ASSERT_EQ(mine.rgb.size(), theirs.rgb.size());
    double sum = 0.0;
    long far = 0;
    const size_t pixels = mine.rgb.size() / 3;
    for (size_t i = 0; i < pixels; ++i) {
        int largest = 0;
        for (int k = 0; k < 3; ++k) {
            // A pixel off by 5, 0 and 0 adds 5 to the sum and counts as far; one off by 4, 4 and 4
            // adds 12 and does not.
            const int d = std::abs(mine.rgb[i * 3 + k] - theirs.rgb[i * 3 + k]);
            sum += d;
            largest = std::max(largest, d);
        }
        far += largest > 4;
    }
    // Taken over colour values, three to a pixel. The two limits catch different faults: every
    // value off by 1 gives a mean of 1.0 and fails with no pixel far, while a small patch of wrong
    // pixels hardly moves the mean but exceeds the far limit. At 480x270, 129600 pixels, up to 129
    // may be far.
    const double mean = sum / static_cast<double>(mine.rgb.size());
    std::printf("%s: mean difference %.4f of 255, %ld of %zu pixels more than 4 apart\n", c.name, mean, far, pixels);
    EXPECT_LE(mean, 0.5);
    EXPECT_LE(static_cast<double>(far), 0.001 * static_cast<double>(pixels));
    // Not a picture of nothing: both show the kaleidoscope's range of colours.
    int lowest = 255, highest = 0;
    // Two blank pictures would pass the limits above. Scanning the Linux one is enough, since
    // those limits tie the other to it.
    for (unsigned char v : mine.rgb) {
        lowest = std::min(lowest, int(v));
        highest = std::max(highest, int(v));
    }
    EXPECT_GT(highest - lowest, 100);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Frames, RenderAgreement,
                         ::testing::Values(RenderCase{"GlFlyThrough", "gl", "7", "4.5", "480x270"},
                                           RenderCase{"CpuFlyThrough", "cpu", "7", "4.5", "480x270"},
                                           RenderCase{"GlMirrored", "gl", "200", "40", "400x300"},
                                           RenderCase{"CpuMirrored", "cpu", "200", "40", "400x300"}),
                         [](const ::testing::TestParamInfo<RenderCase>& info) { return info.param.name; });

}  // namespace

namespace {

// A YUV4MPEG2 stream on standard output is bytes, not text: the CPU's frames
// of both builds the same to the byte.
TEST_F(WineTest, RenderStreamOnStandardOutputIsTheLinuxBuildsToTheByte)
{
    const std::string windowsTool = windowsBuildFile("tools/tamberlo-render.exe");
    ASSERT_TRUE(fs::exists(windowsTool)) << windowsTool << " is missing: scripts/windows.sh builds it";
    const std::vector<std::string> options = {"--renderer", "cpu", "--seed", "3", "--frames", "3", "--size", "64x48", "-"};
    std::vector<std::string> linux = {TAMBERLO_LINUX_RENDER};
    linux.insert(linux.end(), options.begin(), options.end());
    std::string expected;
    ASSERT_EQ(runHostCommand(linux, {}, 120.0, &expected), 0);
    WineProgram render(*prefix, windowsTool, options);
    int status = -1;
    ASSERT_TRUE(render.waitForExit(kWineStartSeconds, &status));
    EXPECT_EQ(status, 0) << render.errorOutput();
    // With position 0, rfind matches only at the very start. Without this check, two empty streams
    // would count as equal.
    ASSERT_EQ(expected.rfind("YUV4MPEG2 ", 0), 0u);
    // Compared apart from the bytes because a carriage return added before each line feed shows up
    // as a longer stream.
    EXPECT_EQ(render.output().size(), expected.size());
    // The comparison sits inside EXPECT_TRUE so that a failure does not print both binary streams.
    EXPECT_TRUE(render.output() == expected) << "the streams differ";
}

}  // namespace
