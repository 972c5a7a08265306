#pragma once

#include <string>
#include <vector>

// X window ids, without Xlib's macros in the tests.
using Window = unsigned long;
struct _XDisplay;

struct WindowGeometry {
    int x = 0;
    int y = 0;  // of the client area on the root window
    int width = 0;
    int height = 0;
};

// The X screen the tests run on: finding the program's window, its geometry
// and properties, keys through xdotool, close requests, screenshots.
// A 32-bit ClientMessage of the given type about window, sent to target
// with the event mask; the server is synced afterwards.
void sendClientMessage(_XDisplay* display, Window target, Window window, const char* type, long first,
                       long mask);

class X11Screen {
public:
    X11Screen();
    ~X11Screen();
    bool isOpen() const { return display_ != nullptr; }

    int width() const;
    int height() const;

    // The mapped top-level window titled title, other than except; 0 when
    // none shows up in time.
    Window waitForWindow(const std::string& title, double seconds, Window except = 0);
    bool waitForWindowGone(Window window, double seconds);
    WindowGeometry geometry(Window window);
    bool hasNetWmState(Window window, const char* state);

    // F1 on the window, and the window that replaces it; 0 when none shows
    // up in time.
    Window toggleFullScreen(Window window, double seconds);

    // Sends a key press and release to the window through xdotool.
    void key(Window window, const std::string& keyName);
    // What the close button and Alt+F4 send.
    void requestClose(Window window);

    // RGB rows of the root window, top row first.
    std::vector<unsigned char> screenshot(int* width, int* height);

private:
    Window findWindow(Window parent, const std::string& title, Window except);

    _XDisplay* display_ = nullptr;
};
