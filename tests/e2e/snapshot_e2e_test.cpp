#include "frame_watch.h"
#include "running_program.h"
#include "screen_shooter.h"
#include "test_window.h"
#include "waiting.h"
#include "snapshot/png_file.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

bool waitForFile(const std::string& path, double seconds)
{
    return waitUntil(seconds, [&] { return fileExists(path); });
}

// Mean absolute difference per channel; flipped compares the picture upside down.
double difference(const std::vector<unsigned char>& picture, const std::vector<unsigned char>& screen,
                  int width, int height, bool flipped)
{
    double sum = 0.0;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        const unsigned char* a = &picture[(flipped ? height - 1 - y : y) * rowBytes];
        const unsigned char* b = &screen[y * rowBytes];
        for (size_t i = 0; i < rowBytes; ++i)
            sum += std::abs(a[i] - b[i]);
    }
    return sum / (rowBytes * height);
}

std::string snapshotPath(const Program& program, int width, int height, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, "snap_%03d_x_%03d_%d.png", width, height, number);
    return program.directory() + "/" + name;
}

using SnapshotEndToEnd = RunningProgram;

TEST_F(SnapshotEndToEnd, PSavesTheFrameOnScreenTheRightWayUp)
{
    // Five frames a second: each stays up long enough for a slow build's
    // shots to catch it.
    const Window window = start({}, {"--delay", "200000"});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForFrames(window, 3, 20.0)) << "no frames drawn";

    // The picture goes on while the file is written: the screen is taken
    // again and again from before P until the file is there, and one of
    // those shows the saved frame.
    ScreenShooter shooter(2);
    ASSERT_TRUE(waitUntil(10.0, [&] { return shooter.taken() > 0; })) << "no screenshot";
    screen.key(window, "p");
    const std::string first = snapshotPath(*program, screen.width(), screen.height(), 1);
    const bool saved = waitForFile(first, kSnapshotSeconds);
    shooter.stop();
    ASSERT_TRUE(saved) << first << "\n" << program->errorOutput();

    screen.key(window, "p");
    const std::string second = snapshotPath(*program, screen.width(), screen.height(), 2);
    EXPECT_TRUE(waitForFile(second, kSnapshotSeconds)) << second;

    const PngFile png = readPng(first);
    ASSERT_TRUE(png.isRead) << png.error;
    const int width = shooter.width(), height = shooter.height();
    ASSERT_EQ(static_cast<int>(png.width), width * 2);
    ASSERT_EQ(static_cast<int>(png.height), height * 2);
    std::vector<unsigned char> picture(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                picture[(static_cast<size_t>(y) * width + x) * 3 + c] =
                    png.rgb[(static_cast<size_t>(y) * 2 * png.width + x * 2) * 3 + c];
    const std::vector<std::vector<unsigned char>>& shots = shooter.shots();
    std::size_t best = 0;
    double same = 1e9;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const double d = difference(picture, shots[i], width, height, false);
        if (d < same)
            same = d, best = i;
    }
    const double flipped = difference(picture, shots[best], width, height, true);
    std::printf("%zu different screens among %d taken; the nearest %.2f from the file, upside down %.2f\n",
                shots.size(), shooter.taken(), same, flipped);
    // A shot taken while another frame was half put up differs a little.
    EXPECT_LT(same, 3.0) << "no screen after P showed the saved frame (" << shots.size() << " taken)";
    EXPECT_LT(same * 3.0, flipped) << "the snapshot is not the picture on screen the right way up";
    EXPECT_TRUE(readPng(second).isRead);

    screen.key(window, "Escape");
    int code = -1;
    ASSERT_TRUE(program->waitForExit(10.0, &code));
    EXPECT_EQ(code, 0) << program->errorOutput();
}

// Pixels of the picture (RGB, top row first) that differ from the screen's.
long differingPixels(const std::vector<unsigned char>& picture, const std::vector<unsigned char>& screen)
{
    long differing = 0;
    for (size_t i = 0; i + 2 < picture.size() && i + 2 < screen.size(); i += 3)
        differing += picture[i] != screen[i] || picture[i + 1] != screen[i + 1] || picture[i + 2] != screen[i + 2];
    return differing;
}

// Drawn on the CPU, the snapshot is the very frame the window shows: one
// of the screens taken from P on holds it to the byte. At five frames a
// second each frame stays up long enough for a slow build's shots to catch.
TEST_F(SnapshotEndToEnd, OnTheCpuTheSnapshotIsTheShownFrameByteForByte)
{
    const Window window = start({}, {"--renderer", "cpu", "--delay", "200000"});
    ASSERT_NE(window, 0u);
    int width = 0, height = 0;
    ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(screen, {0, 0, screen.width(), screen.height()}); }))
        << program->errorOutput();
    // From before P until the file is there, and ten screens after: the
    // frame is shown as soon as its snapshot has been handed over.
    ScreenShooter shooter(1);
    ASSERT_TRUE(waitUntil(10.0, [&] { return shooter.taken() > 0; })) << "no screenshot";
    screen.key(window, "p");
    const std::string path = snapshotPath(*program, screen.width(), screen.height(), 1);
    const bool saved = waitForFile(path, kSnapshotSeconds);
    const int takenWhenSaved = shooter.taken();
    waitUntil(10.0, [&] { return shooter.taken() >= takenWhenSaved + 10; });
    shooter.stop();
    ASSERT_TRUE(saved) << path << "\n" << program->errorOutput();
    const std::vector<std::vector<unsigned char>>& shots = shooter.shots();
    width = shooter.width();
    height = shooter.height();
    const PngFile png = readPng(path);
    ASSERT_TRUE(png.isRead) << png.error;
    ASSERT_EQ(static_cast<int>(png.width), width);
    ASSERT_EQ(static_cast<int>(png.height), height);
    long fewest = -1;
    for (const std::vector<unsigned char>& shot : shots) {
        const long differing = differingPixels(png.rgb, shot);
        if (fewest < 0 || differing < fewest)
            fewest = differing;
    }
    std::printf("%zu different screens among %d taken; the nearest differs from the snapshot in %ld pixels\n",
                shots.size(), shooter.taken(), fewest);
    EXPECT_EQ(fewest, 0) << "no screen showed the saved frame exactly";

    screen.key(window, "Escape");
    int code = -1;
    ASSERT_TRUE(program->waitForExit(10.0, &code));
    EXPECT_EQ(code, 0) << program->errorOutput();
}

// P is kept by the frame drawn next, by either renderer: the snapshot is
// the first frame shown after the press, not the one on screen when it
// came, nor a later one, and it is that shown frame itself. Five frames a
// second, P sent as soon as a frame has come up: the program then sleeps
// until the next, so P is handled before that one is drawn.
TEST_F(SnapshotEndToEnd, EachRendererKeepsTheFrameItShowsRightAfterP)
{
    for (const char* renderer : {"gl", "cpu"}) {
        SCOPED_TRACE(renderer);
        const Window window = start({}, {"--renderer", renderer, "--delay", "200000"});
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(waitUntil(kFirstPictureSeconds,
                              [&] { return isDrawn(screen, {0, 0, screen.width(), screen.height()}); }))
            << program->errorOutput();
        ScreenShooter shooter(1);
        ASSERT_TRUE(waitUntil(20.0, [&] { return shooter.distinct() >= 2; })) << "the picture stands still";
        const int shown = shooter.distinct();
        ASSERT_TRUE(waitUntil(10.0, [&] { return shooter.distinct() > shown; })) << "no new frame";
        // Screens first seen before this were up before P.
        const int beforeP = shooter.distinct();
        screen.key(window, "p");
        const int afterP = shooter.distinct();
        const std::string path = snapshotPath(*program, screen.width(), screen.height(), 1);
        const bool saved = waitForFile(path, kSnapshotSeconds);
        waitUntil(10.0, [&] { return shooter.distinct() >= afterP + 3; });
        shooter.stop();
        ASSERT_TRUE(saved) << path << "\n" << program->errorOutput();
        const PngFile png = readPng(path);
        ASSERT_TRUE(png.isRead) << png.error;
        ASSERT_EQ(static_cast<int>(png.width), shooter.width());
        ASSERT_EQ(static_cast<int>(png.height), shooter.height());
        const std::vector<std::vector<unsigned char>>& shots = shooter.shots();
        long fewest = -1;
        int nearest = -1;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const long differing = differingPixels(png.rgb, shots[i]);
            if (fewest < 0 || differing < fewest) {
                fewest = differing;
                nearest = static_cast<int>(i);
            }
        }
        std::printf("%s: %zu different screens, P came after screen %d; the snapshot is screen %d, %ld pixels off\n",
                    renderer, shots.size(), beforeP, nearest + 1, fewest);
        EXPECT_EQ(fewest, 0) << "no screen showed the saved frame exactly";
        EXPECT_GE(nearest, beforeP) << "the snapshot is of the frame already shown when P came";
        EXPECT_LE(nearest, afterP + 1) << "the snapshot is of a frame after the one drawn right after P";

        screen.key(window, "Escape");
        int code = -1;
        ASSERT_TRUE(program->waitForExit(10.0, &code));
        EXPECT_EQ(code, 0) << program->errorOutput();
    }
}

}  // namespace
