/*
 * Installs an Xlib error handler that drops BadWindow answers to SendEvent and passes other errors
 * on.
 */
#include "platform/sdl/x11_late_wakeups.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

static XErrorHandler gReplaced = nullptr;

static int ignoreLateWakeUp(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return gReplaced != nullptr ? gReplaced(display, error) : 0;
}

void x11IgnoreLateWakeUps()
{
    const XErrorHandler replaced = XSetErrorHandler(ignoreLateWakeUp);
    // On a second call the handler replaced is this one; keeping it would make it call itself
    // endlessly.
    if (replaced != ignoreLateWakeUp)
        gReplaced = replaced;
}
