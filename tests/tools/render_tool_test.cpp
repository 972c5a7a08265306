/*
 * Drives the program named by TAMBERLO_RENDER, which must be set, through the shell and judges it
 * by exit status, printed text and the pixels it writes. Most comparisons fix the seed and the
 * time, so that separate processes can be held against each other frame by frame. The tests also
 * call script, ffmpeg and ffprobe.
 */
#include "snapshot/png_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string tool() { return std::getenv("TAMBERLO_RENDER"); }

// A directory of the test's own, gone with it; commands run inside it.
class RenderTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tamberlo-render-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // The status is looked at but not acted on: a directory that cannot be removed does not
        // fail the test.
        if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) {
        }
    }

    // Returns the wait status of std::system, not the exit code. Zero means success either way,
    // but a particular code such as 2 has to be taken out with WEXITSTATUS.
    int run(const std::string& command) { return std::system(("cd '" + dir + "' && " + command).c_str()); }

    // A file that does not exist reads as an empty string, which the tests use to show that
    // nothing was written.
    std::string text(const std::string& name)
    {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::string render() const { return "'" + tool() + "'"; }

    // The time of frame k of a sequence from 20 s at 24 frames a second, as a
    // single render is asked for it.
    static std::string timeOfFrame(int k)
    {
        char buffer[32];
        // Seventeen significant digits bring a double back exactly, so the single render can be
        // given the very time computed here and not one rounded nearby. Frame 12 is asked for as
        // 20.5.
        std::snprintf(buffer, sizeof buffer, "%.17g", 20.0 + k / 24.0);
        return buffer;
    }

    std::string dir;
};

TEST_F(RenderTool, NumberedPngsAreTheRunsFramesAsSingleRendersShowThem)
{
    ASSERT_EQ(run(render() + " --time 20 --seed 3 --frames 3 --fps 24 --size 320x180 'seq_%03d.png' >/dev/null"), 0);
    std::string singles;
    for (int k = 0; k < 3; ++k)
        singles += render() + " --time " + timeOfFrame(k) + " --seed 3 --size 320x180 single_" +
                   std::to_string(k) + ".png >/dev/null & ";
    // The renders run side by side. A wait without operands returns zero whatever became of the
    // jobs, so a render that failed shows only when its picture is read below.
    ASSERT_EQ(run("(" + singles + "wait)"), 0);
    EXPECT_TRUE(text("seq_003.png").empty()) << "a frame too many";
    std::vector<PngFile> frames, single;
    for (int k = 0; k < 3; ++k) {
        frames.push_back(readPng(dir + "/seq_00" + std::to_string(k) + ".png"));
        single.push_back(readPng(dir + "/single_" + std::to_string(k) + ".png"));
        ASSERT_TRUE(frames[k].isRead) << "frame " << k << ": " << frames[k].error;
        ASSERT_TRUE(single[k].isRead) << single[k].error;
        EXPECT_EQ(frames[k].width, 320u);
        EXPECT_EQ(frames[k].height, 180u);
        // Compared byte for byte, with no tolerance: a sequence must reach each frame in the same
        // state as a run made for that frame alone.
        EXPECT_TRUE(frames[k].rgb == single[k].rgb) << "frame " << k << " is not the run's frame at "
                                                    << timeOfFrame(k) << " s";
    }
    // Equality with the singles would also hold if time had no effect, so neighbouring frames must
    // differ.
    EXPECT_FALSE(frames[1].rgb == frames[0].rgb) << "the run stood still";
    EXPECT_FALSE(frames[2].rgb == frames[1].rgb) << "the run stood still";
}

TEST_F(RenderTool, APlainPngNameTakesOneFrameOnly)
{
    // Several frames need a name with a number in it. Neither a name without a conversion nor one
    // with %s will do, and both end with status 2.
    EXPECT_EQ(WEXITSTATUS(run(render() + " --frames 2 --size 64x36 plain.png 2>/dev/null")), 2);
    EXPECT_EQ(WEXITSTATUS(run(render() + " --frames 2 --size 64x36 'bad_%s.png' 2>/dev/null")), 2);
    EXPECT_TRUE(text("plain.png").empty());
}

// The same command runs twice, with standard error first in a file and then on a terminal. With
// -e, script passes on the command's exit status, so the second assertion still judges the
// renderer.
TEST_F(RenderTool, ProgressGoesToStandardErrorOnlyWhenItIsATerminal)
{
    const std::string command = render() + " --time 1 --frames 3 --size 64x36 'p_%d.png'";
    ASSERT_EQ(run(command + " >/dev/null 2>quiet.txt"), 0);
    EXPECT_EQ(text("quiet.txt"), "");
    // script gives the command a terminal of its own.
    ASSERT_EQ(run("script -qfec \"" + command + " >/dev/null\" /dev/null >terminal.txt"), 0);
    // Progress counts from one, while the file names count from zero.
    EXPECT_NE(text("terminal.txt").find("frame 3 of 3"), std::string::npos) << text("terminal.txt");
}

// Planar 4:2:0 frames as ffmpeg decodes them.
std::vector<unsigned char> decodeToYuv420(const std::string& dir, const std::string& input, const std::string& out)
{
    const std::string command = "cd '" + dir + "' && ffmpeg -nostdin -loglevel error -y -i '" + input +
                                "' -f rawvideo -pix_fmt yuv420p '" + out + "'";
    // An empty result stands for failure; the callers' size checks turn it into a failed test.
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream in(dir + "/" + out, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct PlaneDifference {
    int largest = 0;
    double mean = 0.0;
};

// Largest and mean absolute difference of n bytes; both are zero when n is zero.
PlaneDifference difference(const unsigned char* a, const unsigned char* b, size_t n)
{
    PlaneDifference d;
    long sum = 0;
    for (size_t i = 0; i < n; ++i) {
        // The bytes are widened to int before subtracting, so 3 against 5 gives 2 and does not
        // wrap round.
        const int step = std::abs(a[i] - b[i]);
        d.largest = std::max(d.largest, step);
        sum += step;
    }
    d.mean = n > 0 ? static_cast<double>(sum) / n : 0.0;
    return d;
}

TEST_F(RenderTool, AStreamOnStandardOutputMakesAVideoWithFfmpegFrameForFrame)
{
    constexpr int kWidth = 640, kHeight = 360, kFrames = 48;
    // As the README gives it, with a copy of the stream kept.
    ASSERT_EQ(run(render() + " --time 20 --seed 3 --frames 48 --fps 24 --size 640x360 - | tee stream.y4m | "
                             "ffmpeg -nostdin -loglevel error -f yuv4mpegpipe -i - out.webm"),
              0);
    // A pipeline's status is that of its last command, here ffmpeg, so a stream the renderer cut
    // short would show only in the number of frames, which ffprobe finds by decoding them.
    ASSERT_EQ(run("ffprobe -v error -count_frames -select_streams v:0 "
                  "-show_entries stream=width,height,nb_read_frames -of csv=p=0 out.webm >probe.txt"),
              0);
    EXPECT_EQ(text("probe.txt"), "640,360,48\n");

    const std::vector<unsigned char> stream = decodeToYuv420(dir, "stream.y4m", "stream.yuv");
    // In 4:2:0 the two chroma planes have a quarter of the luma samples each: 230400 bytes of luma
    // and 115200 of chroma make 345600 a frame.
    const size_t luma = kWidth * kHeight, frame = luma * 3 / 2;
    ASSERT_EQ(stream.size(), frame * kFrames);
    // The first two frames and the last: an offset at the start and a drift over the run would
    // both show.
    const int picked[] = {0, 1, 47};
    std::string singles;
    for (const int k : picked)
        singles += render() + " --time " + timeOfFrame(k) + " --seed 3 --size 640x360 single_" + std::to_string(k) +
                   ".png >/dev/null & ";
    ASSERT_EQ(run("(" + singles + "wait)"), 0);
    for (const int k : picked) {
        // ffmpeg's own conversion of the single render: the stream's colours
        // differ from it by rounding in luma and by how chroma is averaged.
        const std::vector<unsigned char> single =
            decodeToYuv420(dir, "single_" + std::to_string(k) + ".png", "single_" + std::to_string(k) + ".yuv");
        ASSERT_EQ(single.size(), frame);
        const unsigned char* ours = &stream[frame * k];
        const PlaneDifference y = difference(ours, single.data(), luma);
        // Both chroma planes are measured as one block, since they follow the luma without a gap.
        const PlaneDifference c = difference(ours + luma, single.data() + luma, frame - luma);
        // The last frame has no successor, so 47 is set against 46.
        const int neighbour = k + 1 < kFrames ? k + 1 : k - 1;
        const PlaneDifference other = difference(&stream[frame * neighbour], single.data(), luma);
        std::printf("frame %d against the render at %s s: luma up to %d (mean %.3f), chroma up to %d (mean %.3f); "
                    "frame %d: luma mean %.3f\n",
                    k, timeOfFrame(k).c_str(), y.largest, y.mean, c.largest, c.mean, neighbour, other.mean);
        EXPECT_LE(y.largest, 2) << "frame " << k;
        EXPECT_LE(c.mean, 1.0) << "frame " << k;
        EXPECT_LE(c.largest, 16) << "frame " << k;
        // The control for the luma check. A frame within 2 at every pixel has a mean of at most 2,
        // so a neighbour whose mean is above 2 could not have passed for it.
        EXPECT_GT(other.mean, 2.0) << "frames " << k << " and " << neighbour << " cannot be told apart";
    }
}

TEST_F(RenderTool, DrawsTheSameFrameByEitherRendererAndNoOther)
{
    ASSERT_EQ(run(render() + " --time 20 --seed 3 --size 320x180 --renderer gl gl.png >gl.txt"), 0);
    ASSERT_EQ(run(render() + " --time 20 --seed 3 --size 320x180 --renderer cpu cpu.png >cpu.txt"), 0);
    // The tool prints the renderer it used at the end of a line; without this check, both pictures
    // could come from the same one.
    EXPECT_NE(text("gl.txt").find(", gl\n"), std::string::npos) << text("gl.txt");
    EXPECT_NE(text("cpu.txt").find(", cpu\n"), std::string::npos) << text("cpu.txt");
    const PngFile gl = readPng(dir + "/gl.png"), cpu = readPng(dir + "/cpu.png");
    ASSERT_TRUE(gl.isRead && cpu.isRead) << gl.error << cpu.error;
    ASSERT_EQ(gl.rgb.size(), cpu.rgb.size());
    long total = 0;
    for (size_t i = 0; i < gl.rgb.size(); ++i)
        total += std::abs(gl.rgb[i] - cpu.rgb[i]);
    // The renderers need not agree to the byte, only to half a step of 255 per channel on average.
    EXPECT_LE(static_cast<double>(total) / gl.rgb.size(), 0.5);
    // Two blank pictures would agree as well, so the frame must not be one byte value repeated.
    EXPECT_FALSE(gl.rgb == std::vector<unsigned char>(gl.rgb.size(), gl.rgb[0])) << "a frame of one colour";

    // Names are taken exactly: CPU in capitals is refused, and so is an empty name.
    for (const char* name : {"reference", "onepass", "CPU", ""})
        EXPECT_EQ(WEXITSTATUS(run(render() + " --size 64x36 --renderer '" + name + "' x.png 2>/dev/null")), 2)
            << name;
}

// Mean difference of two PNGs of the test's directory, per channel.
double meanDifference(const std::string& dir, const char* a, const char* b)
{
    const PngFile one = readPng(dir + "/" + a), other = readPng(dir + "/" + b);
    EXPECT_TRUE(one.isRead && other.isRead) << one.error << other.error;
    // No real mean can exceed 255, so this value fails every upper limit the tests set.
    if (one.rgb.size() != other.rgb.size() || one.rgb.empty())
        return 1e9;
    long total = 0;
    for (size_t i = 0; i < one.rgb.size(); ++i)
        total += std::abs(one.rgb[i] - other.rgb[i]);
    return static_cast<double>(total) / one.rgb.size();
}

// On a software GL, as Mesa's is here, the default draws on the CPU: the
// frame GL would draw, without replaying every frame before it through GL.
TEST_F(RenderTool, TheDefaultRendererIsTheCpuOnASoftwareGl)
{
    ASSERT_EQ(run("LIBGL_ALWAYS_SOFTWARE=1 " + render() + " --time 20 --seed 3 --size 320x180 default.png >default.txt"),
              0);
    ASSERT_EQ(run("LIBGL_ALWAYS_SOFTWARE=1 " + render() +
                  " --time 20 --seed 3 --size 320x180 --renderer auto auto.png >auto.txt"),
              0);
    ASSERT_EQ(run(render() + " --time 20 --seed 3 --size 320x180 --renderer gl gl.png >/dev/null"), 0);
    EXPECT_NE(text("default.txt").find(", cpu\n"), std::string::npos) << text("default.txt");
    EXPECT_NE(text("auto.txt").find(", cpu\n"), std::string::npos) << text("auto.txt");
    // Leaving the option out must equal asking for auto, down to the bytes of the file.
    EXPECT_EQ(text("default.png"), text("auto.png"));
    EXPECT_LE(meanDifference(dir, "default.png", "gl.png"), 0.5);
}

// A run at speed X, N seconds in, shows the designed run's frame after X
// times N seconds; half a second later that frame is another.
TEST_F(RenderTool, ARunAtSpeedXShowsTheDesignedRunAtXTimesItsTime)
{
    ASSERT_EQ(run(render() + " --time 40 --seed 3 --size 320x180 designed.png >/dev/null"), 0);
    ASSERT_EQ(run(render() + " --time 40.5 --seed 3 --size 320x180 later.png >/dev/null"), 0);
    // Serves as the yardstick for the speeds below: each may differ from the designed frame by a
    // twentieth of what half a second changes. If that is 3.0, the limit is 0.15.
    const double apart = meanDifference(dir, "designed.png", "later.png");
    EXPECT_GT(apart, 2.0) << "half a second of the run cannot be told apart";
    // Speed times seconds is 40 in each case, the time of the designed frame: 0.25 times 160, for
    // instance.
    const struct {
        const char* speed;
        const char* seconds;
    } cases[] = {{"2", "20"}, {"4", "10"}, {"0.25", "160"}, {"1", "40"}};
    for (const auto& c : cases) {
        const std::string name = std::string("speed_") + c.speed + ".png";
        ASSERT_EQ(run(render() + " --speed " + c.speed + " --time " + c.seconds + " --seed 3 --size 320x180 " + name +
                      " >/dev/null"),
                  0)
            << c.speed;
        EXPECT_LE(meanDifference(dir, "designed.png", name.c_str()), apart / 20) << c.speed;
    }
    // 0.2 and 5 lie just beyond the slowest and fastest speeds used above; the others are not
    // numbers throughout, or not finite.
    for (const char* speed : {"0.2", "5", "abc", "nan", "2x", ""})
        EXPECT_EQ(WEXITSTATUS(run(render() + " --speed '" + speed + "' --size 64x36 x.png 2>/dev/null")), 2) << speed;
}

// Asked for, the usage and the version go to the standard output with
// success; for a wrong command line the usage goes to the standard error.
TEST_F(RenderTool, HelpAndVersionOnTheStandardOutput)
{
    // The third case has --version among other arguments, where it must still be obeyed; the last
    // has no arguments at all.
    const struct {
        const char* arguments;
        int status;
        const char* out;  // what the standard output begins with; the rest on the error stream
        const char* err;
    } cases[] = {
        {"--help", 0, "usage: tamberlo-render ", ""},
        {"--version", 0, "tamberlo-render " TAMBERLO_VERSION "\n", ""},
        {"--size 64x36 --version x.png", 0, "tamberlo-render ", ""},
        {"--bogus x.png", 2, "", "usage: tamberlo-render "},
        {"", 2, "", "usage: tamberlo-render "},
    };
    for (const auto& c : cases) {
        const int status = run(render() + " " + c.arguments + " >out.txt 2>err.txt");
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.arguments;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. An empty prefix matches anything, which is why the stream that should be silent
        // is checked for emptiness separately.
        EXPECT_EQ(text("out.txt").rfind(c.out, 0), 0u) << c.arguments << ": " << text("out.txt");
        EXPECT_EQ(text("err.txt").rfind(c.err, 0), 0u) << c.arguments << ": " << text("err.txt");
        EXPECT_EQ(text(c.status == 0 ? "err.txt" : "out.txt"), "") << c.arguments;
    }
    // err.txt still holds the output of the last case, so that case has to remain one that prints
    // the usage there.
    EXPECT_NE(text("err.txt").find("--speed X"), std::string::npos);
    EXPECT_NE(text("err.txt").find("auto|gl|cpu"), std::string::npos);
}

TEST_F(RenderTool, AY4mFileCarriesTheFrameRate)
{
    ASSERT_EQ(run(render() + " --time 3 --frames 5 --fps 30 --size 96x54 run.y4m >/dev/null"), 0);
    // The rate stands in the stream header as a fraction, 30:1; ffprobe must then read the same
    // rate back, with all five frames.
    EXPECT_EQ(text("run.y4m").rfind("YUV4MPEG2 W96 H54 F30:1 ", 0), 0u);
    ASSERT_EQ(run("ffprobe -v error -count_frames -select_streams v:0 "
                  "-show_entries stream=width,height,r_frame_rate,nb_read_frames -of csv=p=0 run.y4m >probe.txt"),
              0);
    EXPECT_EQ(text("probe.txt"), "96,54,30/1,5\n");
}

}  // namespace
