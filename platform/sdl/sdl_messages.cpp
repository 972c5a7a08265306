// SDL's events as the window's messages, in the Windows shape.
#include "platform/sdl/sdl_shared.h"
#include "platform/sdl/virtual_keys.h"
#include "platform/window.h"

static bool sizeMessage(SDL_Window* sdl, unsigned kind, PlatformMessage* message)
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    *message = {WM_SIZE, kind, packSize(width, height)};
    return true;
}

// Turns one SDL event into a message for the window; false for events that
// have none or belong to another window.
static bool translate(const SDL_Event& event, PlatformWindow* window, PlatformMessage* message)
{
    SDL_Window* sdl = window->sdl;
    const Uint32 id = SDL_GetWindowID(sdl);
    // What happens to a foreign window is told by the X server alone, and
    // its keys belong to the screen saver that owns it.
    if (window->isForeign && event.type != SDL_QUIT && event.type != sdlPrivateEventType)
        return sdlForeignWindowMessage(event, window, message);
    switch (event.type) {
    case SDL_QUIT:
        *message = {WM_CLOSE, 0, 0};
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != id)
            return false;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            return sizeMessage(sdl, SIZE_RESTORED, message);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Resized while minimised, it stays minimised: no frames until
            // it is restored, which reports the new size.
            if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED) {
                *message = {WM_SIZE, SIZE_MINIMIZED, 0};
                return true;
            }
            return sizeMessage(sdl, (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED
                                                                                    : SIZE_RESTORED,
                               message);
        case SDL_WINDOWEVENT_MAXIMIZED:
            return sizeMessage(sdl, SIZE_MAXIMIZED, message);
        case SDL_WINDOWEVENT_MINIMIZED:
            *message = {WM_SIZE, SIZE_MINIMIZED, 0};
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            *message = {WM_CLOSE, 0, 0};
            return true;
        // The screen saver and monitor power-down are refused here, while
        // the window has the focus: no system command asks the window.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            sdlRefuseScreenSaver(sdl);
            return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            sdlAllowScreenSaver();
            return false;
        default:
            return false;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Keys are the program's input, not one window's: those that came
        // for a window already replaced go to the current one, as queued
        // input goes to the window that has the focus when it is taken.
        if (isSystemKey(event.key.keysym.mod))
            return false;
        const int code = virtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
        if (code == 0)
            return false;
        *message = {event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, static_cast<std::uintptr_t>(code),
                    0};
        return true;
    }
    default:
        if (event.type == sdlPrivateEventType && event.user.windowID == id) {
            *message = {static_cast<unsigned>(event.user.code), 0, 0};
            return true;
        }
        return false;
    }
}

// A message posted to the window, taken ahead of everything else queued.
static bool takePosted(SDL_Window* sdl, PlatformMessage* message)
{
    const Uint32 id = SDL_GetWindowID(sdl);
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, sdlPrivateEventType, sdlPrivateEventType) > 0) {
        // One posted to a window that is gone went with it.
        if (event.user.windowID == id) {
            *message = {static_cast<unsigned>(event.user.code), 0, 0};
            return true;
        }
    }
    return false;
}

bool platformPeekMessage(PlatformWindow* window, PlatformMessage* message)
{
    if (window->isForeign && sdlForeignWindowIsGone(window)) {
        *message = {WM_CLOSE, 0, 0};
        return true;
    }
    // Posted messages first, as Windows hands them out before input: what a
    // key posts (the full-screen toggle, quit) is done before the next key is
    // looked at, so each repeat of a held F1 gets a re-creation of its own.
    if (takePosted(window->sdl, message))
        return true;
    SDL_Event event;
    // SDL ends each poll at a sentinel it queues behind the events already
    // there, so a message posted while those were handled waits for the
    // next poll; without a second look it would wait a whole frame.
    for (int look = 0; look < 2; ++look) {
        while (SDL_PollEvent(&event)) {
            if (translate(event, window, message))
                return true;
        }
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0)
            break;
    }
    return false;
}

void platformWaitMessage()
{
    SDL_WaitEvent(nullptr);
}

void platformPostMessage(PlatformWindow* window, unsigned message)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = sdlPrivateEventType;
    event.user.windowID = SDL_GetWindowID(window->sdl);
    event.user.code = static_cast<Sint32>(message);
    SDL_PushEvent(&event);
}

void platformSetWindowProc(PlatformWindowProc /*proc*/)
{
    // Every event comes through platformPeekMessage; the pump hands each to
    // the program's procedure itself.
}
