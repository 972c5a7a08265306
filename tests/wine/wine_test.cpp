/*
 * Gives each test a display and a fresh prefix, and lets it look at the screen and move the
 * pointer. Pixels come from a screenshot of the whole screen, from which windowPixels() cuts one
 * window. Mouse input goes through the xdotool command, whose failure is recorded without stopping
 * the test.
 */
#include "wine_test.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

void WineTest::SetUp()
{
    OnTestDisplay::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before a prefix is made.
    if (IsSkipped() || HasFatalFailure())
        return;
    prefix = std::make_unique<WinePrefix>();
    ASSERT_TRUE(prefix->isReady()) << prefix->problem();
}

Pixels WineTest::screenPixels()
{
    Pixels pixels;
    pixels.rgb = screen.screenshot(&pixels.width, &pixels.height);
    return pixels;
}

Pixels WineTest::windowPixels(Window window)
{
    const WindowGeometry area = screen.geometry(window);
    const Pixels whole = screenPixels();
    Pixels part;
    // Cuts the window to what is on the screen: with x at -10 and a width of 100, left is 0 and 90
    // columns remain. A window wholly outside gives a width or height of 0.
    const int left = std::max(area.x, 0), top = std::max(area.y, 0);
    part.width = std::max(0, std::min(area.x + area.width, whole.width) - left);
    part.height = std::max(0, std::min(area.y + area.height, whole.height) - top);
    for (int y = 0; y < part.height; ++y) {
        const unsigned char* row = whole.at(left, top + y);
        part.rgb.insert(part.rgb.end(), row, row + part.width * 3);
    }
    return part;
}

static void xdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments;
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << "failed: " << command;
}

void WineTest::moveMouse(int x, int y)
{
    // --sync makes xdotool wait until the pointer has moved, so that a following click lands at
    // the new place.
    xdotool("mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
}

void WineTest::click(int x, int y, int button)
{
    moveMouse(x, y);
    xdotool("click " + std::to_string(button));
}

int distinctColours(const Pixels& shot)
{
    std::set<unsigned> colours;
    // Every seventh pixel each way: a 640 x 480 shot gives 92 x 69 samples, so details thinner
    // than that can be missed.
    for (int y = 0; y < shot.height; y += 7)
        for (int x = 0; x < shot.width; x += 7) {
            const unsigned char* p = shot.at(x, y);
            colours.insert(static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2]);
        }
    return static_cast<int>(colours.size());
}
