#pragma once

// A test of a Windows program under Wine, on the test's own Xvfb (the test
// program runs through tests/e2e/on_own_display.sh: see
// tamberlo_wine_test() in CMakeLists.txt) with a fresh Wine prefix.
//
//     class SaverTest : public WineTest {};
//     TEST_F(SaverTest, EndsOnAKey) {
//         WineProgram saver(*prefix, windowsBuildFile("Tamberlo.scr"), {"/s"});
//         const Window window = screen.waitForWindow("Tamberlo", kWineStartSeconds);
//         ASSERT_NE(window, 0u);
//         Pixels shot = windowPixels(window);
//         screen.key(window, "space");            // X11Screen: keys, geometry
//         moveMouse(300, 200);
//         ...
//     }

#include "../e2e/on_test_display.h"
#include "../e2e/waiting.h"
#include "wine_prefix.h"
#include "wine_registry.h"

#include <memory>
#include <vector>

// A first window under Wine: its own start, the program's, perhaps GL's,
// beside other tests.
constexpr double kWineStartSeconds = 90.0;

// RGB, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Distinct colours among a sample of the pixels: a drawn kaleidoscope has
// hundreds, an empty or one-colour screen a handful.
int distinctColours(const Pixels& shot);

class WineTest : public OnTestDisplay {
protected:
    // Skips without a display, fails when the prefix cannot be made.
    void SetUp() override;

    // The screen, or the client area of window (as X has it) cut out of it.
    Pixels screenPixels();
    Pixels windowPixels(Window window);

    // The pointer through XTEST (xdotool), as a user's hand moves it.
    void moveMouse(int x, int y);
    void click(int x, int y, int button = 1);

    std::unique_ptr<WinePrefix> prefix;
};
