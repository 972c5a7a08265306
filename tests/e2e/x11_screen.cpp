/*
 * Finds windows on the X server by title, reads their place and state, sends them keys and
 * messages, and takes screenshots of the root window. Waiting is done by polling every 50
 * milliseconds, since the windows belong to other processes. The constructor installs an error
 * handler for the whole process that lets calls on vanished windows return a failure instead of
 * ending the test. Methods that use the connection need the display to have opened.
 */
#include <X11/Xlib.h>

#include "x11_screen.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

static int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;  // windows come and go while the tree is walked
}

X11Screen::X11Screen()
{
    display_ = XOpenDisplay(nullptr);
    if (display_ != nullptr)
        XSetErrorHandler(ignoreErrors);
}

X11Screen::~X11Screen()
{
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

int X11Screen::width() const
{
    // This size was recorded when the connection opened, so it does not follow a later change of
    // resolution.
    return DisplayWidth(display_, DefaultScreen(display_));
}

int X11Screen::height() const
{
    return DisplayHeight(display_, DefaultScreen(display_));
}

// WM_NAME as the client stored it: Latin-1 or, as SDL's message boxes have
// it, UTF-8 (which XFetchName will not return).
static std::string windowTitle(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // The length counts units of 32 bits, so up to 1024 bytes of the title are read. Accepting
    // every property type is what lets UTF-8 titles through.
    if (XGetWindowProperty(display, window, XA_WM_NAME, 0, 256, False, AnyPropertyType, &type, &format, &count,
                           &remaining, &data) != Success ||
        data == nullptr)
        return {};
    std::string title;
    if (format == 8)
        title.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
    return title;
}

Window X11Screen::findWindow(Window parent, const std::string& title, Window except)
{
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, parent, &root, &parentOut, &children, &count) == 0)
        return 0;
    Window found = 0;
    // Searches depth first, bottom window first, and stops at the first match. IsViewable requires
    // all ancestors to be mapped as well. The excepted window is not returned, but its children
    // are still searched.
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (children[i] != except && windowTitle(display_, children[i]) == title &&
            XGetWindowAttributes(display_, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            found = children[i];
        else
            found = findWindow(children[i], title, except);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

Window X11Screen::waitForWindow(const std::string& title, double seconds, Window except)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // With a time of zero or less the loop never runs and the answer is 0 without a look.
    while (std::chrono::steady_clock::now() < deadline) {
        XSync(display_, False);
        const Window window = findWindow(DefaultRootWindow(display_), title, except);
        if (window != 0)
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

bool X11Screen::waitForWindowGone(Window window, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        XSync(display_, False);
        XWindowAttributes attributes;
        // Gone means destroyed: a window that is merely unmapped still has attributes and keeps
        // the wait going.
        if (XGetWindowAttributes(display_, window, &attributes) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

WindowGeometry X11Screen::geometry(Window window)
{
    WindowGeometry geometry;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0)
        return geometry;
    Window child = 0;
    // A window manager may put the window inside a frame, which makes attributes.x and y relative
    // to that frame. Translating the origin gives root coordinates: a client at 4, 24 in a frame
    // at 100, 100 is at 104, 124.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &geometry.x, &geometry.y, &child);
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    return geometry;
}

bool X11Screen::hasNetWmState(Window window, const char* state)
{
    const Atom property = XInternAtom(display_, "_NET_WM_STATE", False);
    const Atom wanted = XInternAtom(display_, state, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, property, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining,
                           &data) != Success ||
        data == nullptr)
        return false;
    bool found = false;
    // Format 32 items arrive as longs, the size of an Atom, so the array can be read directly.
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i)
        found = found || atoms[i] == wanted;
    XFree(data);
    return found;
}

void X11Screen::key(Window window, const std::string& keyName)
{
    // xdotool types into whatever window has the focus. It uses another connection, so the sync
    // makes sure the focus has moved before it starts.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
    const std::string command = "xdotool key --clearmodifiers " + keyName;
    if (std::system(command.c_str()) != 0) {
    }
}

Window X11Screen::toggleFullScreen(Window window, double seconds)
{
    key(window, "F1");
    // Excluding the old window makes this wait for its replacement; if none appears in time the
    // result is 0.
    return waitForWindow("Tamberlo", seconds, window);
}

void sendClientMessage(Display* display, Window target, Window window, const char* type, long first, long mask)
{
    XEvent event;
    // The data words not set below are sent as zeros.
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, target, False, mask, &event);
    XSync(display, False);
}

void X11Screen::requestClose(Window window)
{
    // With an empty event mask the server delivers the message to the client that created the
    // window. The first data word names the protocol, here the request to close.
    sendClientMessage(display_, window, window, "WM_PROTOCOLS",
                      static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False)), NoEventMask);
}

std::vector<unsigned char> X11Screen::screenshot(int* width, int* height)
{
    *width = this->width();
    *height = this->height();
    // On failure the caller gets an empty vector, though width and height are already set.
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, 0, *width, *height, AllPlanes, ZPixmap);
    std::vector<unsigned char> rgb;
    if (image == nullptr)
        return rgb;
    rgb.resize(static_cast<size_t>(*width) * *height * 3);
    // The usual 24-bit screen read straight from the image: a pixel at a
    // time, the shots come too slowly to catch a single frame under the
    // sanitizers.
    if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
        image->green_mask == 0xFF00 && image->blue_mask == 0xFF) {
        for (int y = 0; y < *height; ++y) {
            // Image rows may be padded, so they are stepped by bytes_per_line, while the output
            // rows are packed.
            const auto* row = reinterpret_cast<const unsigned char*>(image->data) +
                              static_cast<size_t>(y) * image->bytes_per_line;
            unsigned char* out = &rgb[static_cast<size_t>(y) * *width * 3];
            for (int x = 0; x < *width; ++x) {
                // In this layout blue comes first in memory: the pixel 0x112233 is stored as 33 22
                // 11 00 and comes out as 11 22 33.
                out[x * 3 + 0] = row[x * 4 + 2];
                out[x * 3 + 1] = row[x * 4 + 1];
                out[x * 3 + 2] = row[x * 4 + 0];
            }
        }
        // This frees the pixel data along with the image, so it must come after the last read from
        // a row.
        XDestroyImage(image);
        return rgb;
    }
    for (int y = 0; y < *height; ++y) {
        for (int x = 0; x < *width; ++x) {
            // XGetPixel deals with the image's byte order and pixel size. The shifts below fit red
            // in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
            const unsigned long pixel = XGetPixel(image, x, y);
            unsigned char* out = &rgb[(static_cast<size_t>(y) * *width + x) * 3];
            out[0] = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
            out[1] = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
            out[2] = static_cast<unsigned char>(pixel & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return rgb;
}
