#pragma once

#include "x11_screen.h"

#include <string>
#include <vector>

// A plain X window of the test's own, standing in for the one a screen saver
// or a locker hands to its display mode: a solid green background, a title,
// and nothing drawn into it by the test.
class TestWindow {
public:
    static constexpr unsigned char kBackground[3] = {0, 255, 0};

    TestWindow(int x, int y, int width, int height, bool mapped = true);
    ~TestWindow();
    bool isOpen() const { return window_ != 0; }
    Window id() const { return window_; }
    std::string hexId() const;

    void resize(int width, int height);
    void focus();
    void destroy();

    // As the server has it now.
    WindowGeometry geometry();
    bool isMapped();
    std::string title();
    // The windows directly under the root, bottom first.
    std::vector<Window> stacking();

private:
    _XDisplay* display_ = nullptr;
    Window window_ = 0;
};

// Paints the root window's background over whatever was drawn on it.
void repaintRoot();

// The part of a rectangle of a root screenshot (RGB rows, `width` wide) whose
// pixels are exactly the given colour.
double colourFraction(const std::vector<unsigned char>& shot, int width, const WindowGeometry& area,
                      const unsigned char* rgb);

// The kaleidoscope covers the area of the screen: hardly a pixel of what was
// there before it (a test window's green, the root's black or a weave of black
// and white) nor of the frame's clear colour.
bool isDrawn(X11Screen& screen, const WindowGeometry& area);
// Every pixel of the area shows a test window's green.
bool isUntouched(X11Screen& screen, const WindowGeometry& area);
// The frame-rate readout shows in the bottom left corner of the area: white
// text over its black shadow a pixel down and to the right, a pairing the
// kaleidoscope itself does not draw.
bool showsFrameRateReadout(X11Screen& screen, const WindowGeometry& area);
