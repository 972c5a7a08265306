#pragma once

#include "x11_screen.h"

// What a user or a window manager does to a window from outside: resizing,
// minimising and bringing it back. A connection of its own, so that the
// server's refusals can be told apart from the tree walks' harmless errors.
class WindowControl {
public:
    WindowControl();
    ~WindowControl();
    bool isOpen() const { return display_ != nullptr; }

    // Asks for a client area of width by height; false when the server
    // refuses the size outright (X has no windows of width or height 0).
    bool resize(Window window, int width, int height);
    // The minimise button: a request to the window manager.
    void minimise(Window window);
    // What a task bar does to bring a minimised window back.
    void activate(Window window);
    // ICCCM WM_STATE is IconicState: the window manager has minimised it.
    bool isIconic(Window window);

private:
    _XDisplay* display_ = nullptr;
};
