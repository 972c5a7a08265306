/* Preloaded into the program by the test of a minimised window's end. SDL
 * wakes its own event wait with a message to its window, sent on a second X
 * connection; a loaded server may take it after the window's destruction on
 * the first. Holding back that connection's flushes makes that order
 * certain: the message then leaves only when SDL closes the connection. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

static Display* gHeld;

Status XSendEvent(Display* display, Window window, Bool propagate, long mask, XEvent* event)
{
    static Status (*real)(Display*, Window, Bool, long, XEvent*);
    if (real == 0)
        real = (Status (*)(Display*, Window, Bool, long, XEvent*))dlsym(RTLD_NEXT, "XSendEvent");
    if (event->type == ClientMessage && gHeld == 0) {
        char* name = XGetAtomName(display, event->xclient.message_type);
        if (name != 0 && strcmp(name, "_SDL_WAKEUP") == 0) {
            gHeld = display;
            fputs("late_wakeup: the wake-up message is held back\n", stderr);
        }
        XFree(name);
    }
    return real(display, window, propagate, mask, event);
}

int XFlush(Display* display)
{
    static int (*real)(Display*);
    if (real == 0)
        real = (int (*)(Display*))dlsym(RTLD_NEXT, "XFlush");
    return display == gHeld ? 1 : real(display);
}
