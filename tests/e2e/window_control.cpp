/*
 * Resizes, minimises and activates windows from outside over a separate X connection, and reads
 * whether one is iconic. Xlib's error handler belongs to the whole process and takes no user data,
 * so recordError passes the code on through a static variable. The methods need an open display.
 */
#include <X11/Xlib.h>

#include "window_control.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>


static int lastErrorCode = 0;

static int recordError(Display*, XErrorEvent* event)
{
    lastErrorCode = event->error_code;
    return 0;
}

WindowControl::WindowControl()
{
    display_ = XOpenDisplay(nullptr);
}

WindowControl::~WindowControl()
{
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

bool WindowControl::resize(Window window, int width, int height)
{
    // Errors from earlier requests arrive during this sync and go to the previous handler, so they
    // are not taken for a refusal of the resize. The sync after the request brings in its own
    // error before the handler is restored; a width of 0 yields BadValue and thus false.
    XSync(display_, False);
    lastErrorCode = 0;
    auto* previous = XSetErrorHandler(recordError);
    XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
    XSetErrorHandler(previous);
    return lastErrorCode == 0;
}

void WindowControl::minimise(Window window)
{
    XIconifyWindow(display_, window, DefaultScreen(display_));
    // The sync shows that the server has the request, not that a window manager has acted on it,
    // so callers poll isIconic().
    XSync(display_, False);
}

void WindowControl::activate(Window window)
{
    // Source 2: from a pager or task bar, the user's own wish.
    sendClientMessage(display_, DefaultRootWindow(display_), window, "_NET_ACTIVE_WINDOW", 2,
                      SubstructureRedirectMask | SubstructureNotifyMask);
}

bool WindowControl::isIconic(Window window)
{
    const Atom property = XInternAtom(display_, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    XSync(display_, False);
    auto* previous = XSetErrorHandler(recordError);
    const int status = XGetWindowProperty(display_, window, property, 0, 2, False, property, &type, &format,
                                          &count, &remaining, &data);
    XSetErrorHandler(previous);
    if (status != Success || data == nullptr)
        return false;
    // Xlib hands out format 32 data as C longs, even where a long has 64 bits. The first one is
    // the state.
    const bool iconic = format == 32 && count >= 1 && reinterpret_cast<const long*>(data)[0] == IconicState;
    XFree(data);
    return iconic;
}
