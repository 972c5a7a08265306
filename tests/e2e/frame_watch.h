#pragma once

#include "x11_screen.h"

// The frames put into a window, seen from outside through the X Damage
// extension: each buffer swap puts the whole frame into the window, as one
// damage report (in several rectangles when the window is partly covered).
// Counts from the watch's making; a window that goes stops the count.
class FrameWatch {
public:
    explicit FrameWatch(Window window);
    ~FrameWatch();
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;
    bool isWatching() const { return damage_ != 0; }

    // The frames seen so far.
    int frames();
    // Until `count` frames have come since the watch was made; false when
    // they have not within the time.
    bool waitForFrames(int count, double seconds);

private:
    _XDisplay* display_ = nullptr;
    unsigned long damage_ = 0;
    int event_ = 0;
    int frames_ = 0;
};

// Until the window has shown `count` frames more: the program is drawing,
// and has handled whatever reached it before the first of them began.
bool waitForFrames(Window window, int count, double seconds);
