// The snapshot of a frame is what that frame presents, whatever the
// presentation leaves in the back buffer afterwards: many drivers leave it
// undefined, which Mesa under Xvfb hides by keeping it.
#include "app/app_window.h"
#include "app/frame_clock.h"
#include "app/render_frame.h"
#include "mirror/mirror_system.h"
#include "platform/window.h"
#include "snapshot/png_bytes.h"
#include "snapshot/snapshot.h"
#include "support/gl_fixture.h"
#include "support/temp_dir.h"

#include <GL/gl.h>

#include <filesystem>
#include <memory>

namespace {

// The context's size, which the frames fill.
constexpr int kWidth = 256;
constexpr int kHeight = 192;

std::int64_t nowMs = 0;
std::int64_t testCounter() { return nowMs; }
std::int64_t testFrequency() { return 1000; }

// The back buffer as the stand-in presentation finds it: what the user sees.
std::vector<unsigned char> presented;

std::vector<unsigned char> readBackBuffer()
{
    std::vector<unsigned char> pixels(std::size_t(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Presents, then leaves the back buffer spoilt, as a driver may.
void spoilingSwap(PlatformWindow*)
{
    presented = readBackBuffer();
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<unsigned char> topRowFirst(const std::vector<unsigned char>& bottomFirst)
{
    const std::size_t rowBytes = std::size_t(kWidth) * 3;
    std::vector<unsigned char> out(bottomFirst.size());
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(bottomFirst.begin() + std::ptrdiff_t(y * rowBytes), rowBytes,
                    out.begin() + std::ptrdiff_t((kHeight - 1 - y) * rowBytes));
    return out;
}

class FrameSnapshot : public GLTest {
protected:
    void SetUp() override
    {
        static_assert(kWidth == GLTest::kWidth && kHeight == GLTest::kHeight);
        GLTest::SetUp();
        setClockSource({testCounter, testFrequency});
        nowMs = 0;
        startDir = std::filesystem::current_path();
        dir = makeTempDir("tamberlo-frame");
        ASSERT_FALSE(dir.empty());
        std::filesystem::current_path(dir);
        snapshotCounter = 0;
        ms = std::make_unique<MirrorSystem>(kWidth, kHeight);
        app.ms = ms.get();
        // A few frames in, so that there is a picture.
        for (int i = 0; i < 3; ++i) {
            nowMs += 500;
            renderFrame(app, spoilingSwap);
        }
    }

    void TearDown() override
    {
        resetShellFlags();
        ms.reset();
        resetClock();
        std::filesystem::current_path(startDir);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        GLTest::TearDown();
    }

    PngBytes snapshot(int number)
    {
        EXPECT_TRUE(finishSnapshots(60.0));
        EXPECT_EQ(gPendingSnapshots, 0);
        char name[kSnapshotNameSize];
        formatSnapshotName(name, kWidth, kHeight, number);
        return readPngBytes(name);
    }

    AppWindow app;
    std::unique_ptr<MirrorSystem> ms;
    std::filesystem::path startDir;
    std::string dir;
};

TEST_F(FrameSnapshot, HoldsTheFramePresentedNotTheBufferLeftBehind)
{
    gPendingSnapshots = 2;
    nowMs += 500;
    renderFrame(app, spoilingSwap);
    const std::vector<unsigned char> want = topRowFirst(presented);
    for (int number = 1; number <= 2; ++number) {
        const PngBytes png = snapshot(number);
        ASSERT_EQ(png.error, "");
        EXPECT_TRUE(png.rgb == want) << "snapshot " << number << " is not the frame presented";
    }
}

// Minimised, or with the window about to go: the frame is drawn for the
// snapshot, and nothing is presented.
TEST_F(FrameSnapshot, AnUnshownFrameIsDrawnForTheSnapshotAlone)
{
    const std::vector<unsigned char> spoilt = readBackBuffer();
    gPendingSnapshots = 1;
    nowMs += 500;
    renderUnshownFrame(app);
    const std::vector<unsigned char> drawn = readBackBuffer();
    EXPECT_FALSE(drawn == spoilt) << "nothing was drawn";
    const PngBytes png = snapshot(1);
    ASSERT_EQ(png.error, "");
    EXPECT_TRUE(png.rgb == topRowFirst(drawn));
}

}  // namespace
