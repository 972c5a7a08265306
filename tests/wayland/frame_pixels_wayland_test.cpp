// Frames drawn without GL on Wayland: shown through the window layer's own
// shared-memory buffers, read back from the compositor with grim.
#include "platform/frame_pixels.h"
#include "platform/window.h"
#include "sway_session.h"
#include "waiting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Red moves one level with each frame while green and blue stay put, so a picture left over from
// the previous frame differs at each pixel. For x 10, y 3, frame 2: red is 32, green 15, blue 10 ^
// 3 = 9, which packs to 0xFF200F09.
std::uint32_t patternAt(int x, int y, int frame)
{
    return 0xFF000000u | static_cast<std::uint32_t>((x * 3 + frame) & 255) << 16 |
           static_cast<std::uint32_t>((y * 5) & 255) << 8 | static_cast<std::uint32_t>((x ^ y) & 255);
}

// Compares exactly, with no tolerance, and counts a pixel once however many of its channels
// differ. The shot must hold width * height * 3 bytes, so the caller checks its size first.
long differingPixels(const std::vector<unsigned char>& shot, int width, int height, int frame)
{
    long differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &shot[(static_cast<size_t>(y) * width + x) * 3];
            const std::uint32_t want = patternAt(x, y, frame);
            differing += p[0] != ((want >> 16) & 255) || p[1] != ((want >> 8) & 255) || p[2] != (want & 255);
        }
    return differing;
}

TEST(FramePixelsOnWayland, AFullScreenWindowShowsEachFrameExactly)
{
    SwaySession sway;
    ASSERT_TRUE(sway.isRunning()) << sway.log();
    // Set before platformStartVideo, so that the connection finds this session's socket and no X
    // display or driver choice is inherited.
    setenv("WAYLAND_DISPLAY", SwaySession::kDisplay, 1);
    setenv("XDG_RUNTIME_DIR", sway.runtimeDirectory().c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(platformStartVideo());
    const int width = SwaySession::kWidth, height = SwaySession::kHeight;
    PlatformWindow* window = platformCreateWindow("Frame pixels", width, height, true, nullptr, false);
    ASSERT_NE(window, nullptr);
    platformShowWindow(window);
    // Several frames, so that every buffer is drawn, shown and handed back.
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        // Stays -1 if no screenshot of the right size was ever compared, which fails the check
        // below too.
        long differing = -1;
        // Each try draws and presents the same frame again, since a buffer may not be free yet or
        // the screenshot may still show the older picture.
        waitUntil(15.0, [&] {
            PlatformPixels p;
            if (!platformFramePixels(window, width, height, &p))
                return false;
            // The stride counts pixels, not bytes, and may exceed the width.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    p.pixels[static_cast<size_t>(y) * p.stride + x] = patternAt(x, y, frame);
            platformPresentPixels(window);
            PlatformMessage message;
            while (platformPeekMessage(window, &message)) {
            }
            int shotWidth = 0, shotHeight = 0;
            const std::vector<unsigned char> shot = sway.screenshot(&shotWidth, &shotHeight);
            if (shotWidth != width || shotHeight != height)
                return false;
            differing = differingPixels(shot, width, height, frame);
            return differing == 0;
        });
        EXPECT_EQ(differing, 0) << sway.log();
    }
    platformDestroyWindow(window);
    platformStopVideo();
}

}  // namespace
