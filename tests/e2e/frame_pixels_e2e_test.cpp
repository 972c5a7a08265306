// Frames drawn without GL and shown through the window layer, read back
// from the X server: the own window, and a window someone else owns.
#include "platform/frame_pixels.h"
#include "platform/saver_window.h"
#include "platform/window.h"
#include "test_window.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Red steps by 7 with x, green by 5 with y, and blue is x xor y, so a frame shifted by a pixel or
// with swapped channels does not match. At (40, 60) red is 280 & 255 = 24, green 300 & 255 = 44
// and blue 20, giving 0xFF182C14.
std::uint32_t patternAt(int x, int y)
{
    return 0xFF000000u | static_cast<std::uint32_t>((x * 7) & 255) << 16 | static_cast<std::uint32_t>((y * 5) & 255) << 8 |
           static_cast<std::uint32_t>((x ^ y) & 255);
}

// Draws the pattern at width by height and shows it.
bool showPattern(PlatformWindow* window, int width, int height)
{
    PlatformPixels p;
    if (!platformFramePixels(window, width, height, &p))
        return false;
    EXPECT_EQ(p.width, width);
    EXPECT_EQ(p.height, height);
    // The stride is counted in pixels, not bytes, and may exceed the width; rows are therefore
    // addressed by it below.
    EXPECT_GE(p.stride, width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels[static_cast<size_t>(y) * p.stride + x] = patternAt(x, y);
    platformPresentPixels(window);
    return true;
}

// Throws away whatever messages are waiting, so that they do not pile up while showUntilSeen draws
// again and again.
void drainMessages(PlatformWindow* window)
{
    PlatformMessage message;
    while (platformPeekMessage(window, &message)) {
    }
}

// Pixels of the area on screen that differ from the pattern drawn at
// width by height; beyond it, from black.
long differingPixels(X11Screen& screen, const WindowGeometry& area, int width, int height)
{
    int screenWidth = 0, screenHeight = 0;
    const std::vector<unsigned char> shot = screen.screenshot(&screenWidth, &screenHeight);
    long differing = 0;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const int sx = area.x + x, sy = area.y + y;
            // A pixel off the screen counts as differing, which keeps the index inside the
            // screenshot and stops a window partly outside from passing.
            if (sx < 0 || sy < 0 || sx >= screenWidth || sy >= screenHeight) {
                ++differing;
                continue;
            }
            const unsigned char* p = &shot[(static_cast<size_t>(sy) * screenWidth + sx) * 3];
            // With a 100 x 70 frame in a 120 x 90 window, (99, 69) must hold the pattern and (100,
            // 69) must be black.
            const std::uint32_t want = x < width && y < height ? patternAt(x, y) : 0xFF000000u;
            // The whole condition adds at most 1, so a pixel wrong in all three channels still
            // counts once.
            differing += p[0] != ((want >> 16) & 255) || p[1] != ((want >> 8) & 255) || p[2] != (want & 255);
        }
    return differing;
}

// Shows the pattern until the screen has it; the pixels that differ at the end.
long showUntilSeen(PlatformWindow* window, X11Screen& screen, const WindowGeometry& area, int width, int height)
{
    // Stays -1 when no frame could be shown at all, so a caller expecting 0 fails rather than
    // passes.
    long differing = -1;
    // Each try draws the frame anew before looking, because the server may not have put the
    // previous one on screen when the screenshot is taken.
    waitUntil(10.0, [&] {
        if (!showPattern(window, width, height))
            return false;
        drainMessages(window);
        differing = differingPixels(screen, area, width, height);
        return differing == 0;
    });
    return differing;
}

TEST(FramePixels, TheOwnWindowShowsTheFrameExactlyAndBlackBeyondASmallerOne)
{
    X11Screen screen;
    ASSERT_TRUE(screen.isOpen());
    ASSERT_TRUE(platformStartVideo());
    PlatformWindow* window = platformCreateWindow("Frame pixels", 120, 90, false, nullptr, false);
    ASSERT_NE(window, nullptr);
    platformShowWindow(window);
    const Window id = screen.waitForWindow("Frame pixels", 10.0);
    ASSERT_NE(id, 0u);
    // The pixels are compared over the area the server reports, so its size must first be shown to
    // equal the size asked for.
    const WindowGeometry area = screen.geometry(id);
    ASSERT_EQ(area.width, 120);
    ASSERT_EQ(area.height, 90);
    EXPECT_EQ(showUntilSeen(window, screen, area, 120, 90), 0);
    // A frame of another size than the window's, as between a resize and
    // its message.
    EXPECT_EQ(showUntilSeen(window, screen, area, 100, 70), 0);
    EXPECT_EQ(screen.waitForWindow("Frame pixels", 1.0), id) << "the window was made again (for GL?)";
    platformDestroyWindow(window);
    platformStopVideo();
}

// SDL allows a window its framebuffer or GL, never both.
TEST(FramePixels, AWindowIsShownEitherWithGlOrWithout)
{
    ASSERT_TRUE(platformStartVideo());
    PlatformWindow* withGl = platformCreateWindow("With GL", 64, 48, false, nullptr, true);
    PlatformWindow* withoutGl = platformCreateWindow("Without GL", 64, 48, false, nullptr, false);
    ASSERT_NE(withGl, nullptr);
    ASSERT_NE(withoutGl, nullptr);
    PlatformPixels p;
    EXPECT_FALSE(platformFramePixels(withGl, 64, 48, &p));
    // A refused call must also leave the caller without a pixel pointer.
    EXPECT_EQ(p.pixels, nullptr);
    EXPECT_EQ(platformCreateContext(withoutGl), nullptr);
    EXPECT_TRUE(platformFramePixels(withoutGl, 64, 48, &p));
    platformDestroyWindow(withoutGl);
    platformDestroyWindow(withGl);
    platformStopVideo();
}

TEST(FramePixels, AForeignWindowShowsTheFrameExactlyAndFollowsItsSize)
{
    X11Screen screen;
    ASSERT_TRUE(screen.isOpen());
    TestWindow owner(10, 20, 150, 100);
    ASSERT_TRUE(owner.isOpen());
    // Until the window is mapped the screen has none of its pixels to compare.
    ASSERT_TRUE(waitUntil(10.0, [&] { return owner.isMapped(); }));
    ASSERT_TRUE(platformStartSaverVideo());
    int width = 0, height = 0;
    PlatformWindow* window = platformAdoptWindow(owner.id(), nullptr, &width, &height, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(width, 150);
    EXPECT_EQ(height, 100);
    EXPECT_EQ(showUntilSeen(window, screen, owner.geometry(), width, height), 0);

    // Narrower and taller at once, so one resize covers both a shrinking and a growing side.
    owner.resize(90, 130);
    ASSERT_TRUE(waitUntil(10.0, [&] {
        PlatformMessage message;
        // Takes all waiting messages, so when several sizes have come the last one counts.
        while (platformPeekMessage(window, &message))
            if (message.message == WM_SIZE) {
                // The width is in the low 16 bits and the height in the next 16: 90 x 130 arrives
                // as 0x0082005A.
                width = static_cast<int>(message.lParam & 0xFFFF);
                height = static_cast<int>((message.lParam >> 16) & 0xFFFF);
            }
        return width == 90 && height == 130;
    }));
    // Draws at the size taken from the message, not from the owner, so the picture fits only if
    // the message told the truth.
    EXPECT_EQ(showUntilSeen(window, screen, owner.geometry(), width, height), 0);
    platformDestroyWindow(window);
    platformStopVideo();
}

}  // namespace
