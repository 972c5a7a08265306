/*
 * Puts a green window on the X server over a connection of its own, reads back what the server
 * holds about it, and judges screenshots by counting exact colours. The constructor can leave the
 * object without a display, so isOpen() has to be checked before the other methods are used.
 * Requests end in XSync, so that programs on other connections see their effect once the method
 * returns. The free functions take areas in root coordinates, which geometry() yields because the
 * window is a direct child of the root.
 */
#include <X11/Xlib.h>

#include "test_window.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>

TestWindow::TestWindow(int x, int y, int width, int height, bool mapped)
{
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr)
        return;
    const unsigned long green = 0x00FF00;  // the 24-bit TrueColor visual of the test server
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, 0, green);
    XStoreName(display_, window_, "a screen saver's window");
    // Placed where asked, with no window manager's say.
    XSetWindowAttributes attributes;
    // This has to be set before the window is mapped, since a window manager steps in at the map
    // request.
    attributes.override_redirect = True;
    XChangeWindowAttributes(display_, window_, CWOverrideRedirect, &attributes);
    if (mapped)
        XMapRaised(display_, window_);
    XSync(display_, False);
}

TestWindow::~TestWindow()
{
    if (display_ == nullptr)
        return;
    destroy();
    XCloseDisplay(display_);
}

std::string TestWindow::hexId() const
{
    char text[32];
    // An id of 31 becomes "0x1f", a form that X command-line tools accept.
    std::snprintf(text, sizeof text, "0x%lx", window_);
    return text;
}

void TestWindow::resize(int width, int height)
{
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

void TestWindow::focus()
{
    XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void TestWindow::destroy()
{
    // A test may destroy the window early and the destructor calls this again; the zeroed id makes
    // the second call a no-op and isOpen() false.
    if (window_ == 0)
        return;
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    window_ = 0;
}

WindowGeometry TestWindow::geometry()
{
    WindowGeometry geometry;
    XWindowAttributes attributes;
    // Zero means the window is gone, and the caller gets a default WindowGeometry. Getting here
    // takes an error handler that returns, as Xlib's default one ends the process on BadWindow.
    if (XGetWindowAttributes(display_, window_, &attributes) == 0)
        return geometry;
    geometry.x = attributes.x;
    geometry.y = attributes.y;
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    return geometry;
}

bool TestWindow::isMapped()
{
    XWindowAttributes attributes;
    // A mapped window below an unmapped ancestor is IsUnviewable and counts as mapped here.
    return XGetWindowAttributes(display_, window_, &attributes) != 0 && attributes.map_state != IsUnmapped;
}

std::string TestWindow::title()
{
    char* name = nullptr;
    if (XFetchName(display_, window_, &name) == 0 || name == nullptr)
        return {};
    std::string title = name;
    XFree(name);
    return title;
}

std::vector<Window> TestWindow::stacking()
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> order;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0)
        return order;
    // Without children the pointer is null and the count 0, an empty range that leaves the order
    // empty.
    order.assign(children, children + count);
    if (children != nullptr)
        XFree(children);
    return order;
}

void repaintRoot()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    XClearWindow(display, DefaultRootWindow(display));
    XSync(display, False);
    XCloseDisplay(display);
}

double colourFraction(const std::vector<unsigned char>& shot, int width, const WindowGeometry& area,
                      const unsigned char* rgb)
{
    // A failed screenshot or an empty area counts as wholly the given colour, which makes
    // isDrawn() answer false.
    if (shot.empty() || area.width <= 0 || area.height <= 0)
        return 1.0;
    long same = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            // Three bytes a pixel, rows without padding: in a shot 100 wide, x 2 and y 1 start at
            // byte 306. The area is not clipped, so it must lie inside the shot.
            const unsigned char* pixel = &shot[(static_cast<size_t>(y) * width + x) * 3];
            same += pixel[0] == rgb[0] && pixel[1] == rgb[1] && pixel[2] == rgb[2] ? 1 : 0;
        }
    }
    return static_cast<double>(same) / (static_cast<double>(area.width) * area.height);
}

bool isDrawn(X11Screen& screen, const WindowGeometry& area)
{
    static const unsigned char black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
    int width = 0, height = 0;
    const std::vector<unsigned char> shot = screen.screenshot(&width, &height);
    // All three fractions come from one shot, so they describe the same frame. In an area of 100
    // by 100 at most 99 pixels may be green, and at most 199 each black or white.
    return colourFraction(shot, width, area, TestWindow::kBackground) < 0.01 &&
           colourFraction(shot, width, area, black) < 0.02 && colourFraction(shot, width, area, white) < 0.02;
}

bool isUntouched(X11Screen& screen, const WindowGeometry& area)
{
    int width = 0, height = 0;
    const std::vector<unsigned char> shot = screen.screenshot(&width, &height);
    return colourFraction(shot, width, area, TestWindow::kBackground) == 1.0;
}

bool showsFrameRateReadout(X11Screen& screen, const WindowGeometry& area)
{
    int width = 0, height = 0;
    const std::vector<unsigned char> shot = screen.screenshot(&width, &height);
    auto is = [&](int x, int y, unsigned char value) {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return shot[i] == value && shot[i + 1] == value && shot[i + 2] == value;
    };
    // A line of 12-point text at up to twice the usual DPI, half a line in.
    const int right = std::min(area.x + 240, area.x + area.width - 1);
    // Both limits stop one short of the edge because each test also reads the pixel a step down
    // and right. An area of 800 by 600 at the origin of a screen that size gives rows 539 to 598
    // and columns 0 to 239.
    const int bottom = std::min(area.y + area.height - 1, height - 1);
    int pairs = 0;
    for (int y = std::max(area.y, bottom - 60); y < bottom; ++y) {
        for (int x = std::max(area.x, 0); x < right && x + 1 < width; ++x)
            pairs += is(x, y, 255) && is(x + 1, y + 1, 0);
    }
    return pairs >= 15;
}
