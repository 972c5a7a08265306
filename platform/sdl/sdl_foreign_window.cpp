// Drawing into an X window that belongs to a screen saver or a locker.
#include "platform/saver_window.h"
#include "platform/sdl/sdl_shared.h"
#include "platform/window.h"

#include <SDL2/SDL_syswm.h>

#include <cstdio>
#include <initializer_list>

// The window may go at any moment, mid-frame, and the errors that brings
// must not end the program, as Xlib's default handler would.
static bool gSawXError = false;

static int noteXError(Display*, XErrorEvent*)
{
    gSawXError = true;
    return 0;
}

bool platformStartSaverVideo()
{
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The stop signals are the program's own (platformCatchStopSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Before SDL starts, or SDL's end puts Xlib's default back while errors
    // may still be on their way.
    XSetErrorHandler(noteXError);
    if (!sdlStartVideo("no X display to draw on"))
        return false;
    // The X server's events reach us raw: SDL does not report the
    // destruction of a window, nor follows the size of one it did not make.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // Accepting drops would set a property on the window.
    for (Uint32 type : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE})
        SDL_EventState(type, SDL_DISABLE);
    return true;
}

unsigned long platformRootWindowId()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    const unsigned long root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}

// Whether the window exists, asked on a connection of our own before SDL
// looks at it: SDL takes a foreign window's attributes on trust.
static bool windowExists(unsigned long id)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XWindowAttributes attributes;
    const bool exists = XGetWindowAttributes(display, id, &attributes) != 0;
    XCloseDisplay(display);
    return exists;
}

Display* sdlX11Display(SDL_Window* sdl)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

PlatformWindow* platformAdoptWindow(unsigned long id, void* userData, int* width, int* height, bool withGl)
{
    if (!windowExists(id)) {
        std::fprintf(stderr, "tamberlo: there is no X window 0x%lx on this display\n", id);
        return nullptr;
    }
    // SDL takes the window for its events (and, without GL, for its
    // framebuffer) only; its GL is made with GLX, for the window's own
    // screen and visual.
    SDL_Window* sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(id));
    if (sdl == nullptr) {
        std::fprintf(stderr, "tamberlo: cannot draw into X window 0x%lx: %s\n", id, SDL_GetError());
        return nullptr;
    }
    Display* display = sdlX11Display(sdl);
    XWindowAttributes attributes;
    if (display != nullptr && XGetWindowAttributes(display, id, &attributes) != 0) {
        XSelectInput(display, id, attributes.your_event_mask | StructureNotifyMask);
        // The size once the changes are selected, so that none is missed.
        if (XGetWindowAttributes(display, id, &attributes) == 0)
            display = nullptr;
    } else {
        display = nullptr;
    }
    if (display == nullptr) {
        std::fprintf(stderr, "tamberlo: X window 0x%lx went before it could be drawn into\n", id);
        SDL_DestroyWindow(sdl);
        return nullptr;
    }
    auto* window = new PlatformWindow;
    window->sdl = sdl;
    window->userData = userData;
    window->isForeign = true;
    window->isWithoutGl = !withGl;
    window->xid = id;
    window->xDisplay = display;
    window->width = attributes.width;
    window->height = attributes.height;
    *width = window->width;
    *height = window->height;
    return window;
}

bool sdlForeignWindowMessage(const SDL_Event& event, PlatformWindow* window, PlatformMessage* message)
{
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == window->xid) {
        *message = {WM_CLOSE, 0, 0};
        return true;
    }
    if (x.type == ConfigureNotify && x.xconfigure.window == window->xid &&
        (x.xconfigure.width != window->width || x.xconfigure.height != window->height)) {
        window->width = x.xconfigure.width;
        window->height = x.xconfigure.height;
        *message = {WM_SIZE, SIZE_RESTORED, packSize(window->width, window->height)};
        return true;
    }
    return false;
}

bool sdlForeignWindowIsGone(PlatformWindow* window)
{
    if (!gSawXError)
        return false;
    gSawXError = false;
    Display* display = sdlX11Display(window->sdl);
    XWindowAttributes attributes;
    return display == nullptr || XGetWindowAttributes(display, window->xid, &attributes) == 0;
}
