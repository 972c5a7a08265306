/*
 * Counts the frames put into a window by listening for X Damage events on a display connection of
 * its own. The constructor registers the damage and syncs, so the server is already reporting when
 * it returns; without a display or the extension, damage_ stays 0 and so does the count. Waiting
 * means calling frames() repeatedly, which takes in the pending events and adds to a running
 * total.
 */
#include <X11/Xlib.h>

#include "frame_watch.h"

#include "waiting.h"

#include <X11/extensions/Xdamage.h>

#include <poll.h>

static int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;  // the window may go while it is watched
}

FrameWatch::FrameWatch(Window window)
{
    display_ = XOpenDisplay(nullptr);
    int error = 0;
    if (display_ == nullptr || !XDamageQueryExtension(display_, &event_, &error))
        return;
    // Xlib's default handler would end the test process on an error such as BadWindow.
    XSetErrorHandler(ignoreErrors);
    damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
    XSync(display_, False);
}

FrameWatch::~FrameWatch()
{
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

int FrameWatch::frames()
{
    if (damage_ == 0)
        return 0;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // The last rectangle of a report says that no more follow.
        if (event.type == event_ + XDamageNotify && !reinterpret_cast<XDamageNotifyEvent&>(event).more)
            ++frames_;
    }
    return frames_;
}

bool FrameWatch::waitForFrames(int count, double seconds)
{
    return waitUntil(seconds, [&] { return frames() >= count; });
}

bool waitForFrames(Window window, int count, double seconds)
{
    FrameWatch watch(window);
    return watch.waitForFrames(count, seconds);
}
