// Screen saving refused while our own window has the focus, and only then.
#include "platform/sdl/sdl_shared.h"

#include <SDL2/SDL_syswm.h>
#include <X11/extensions/scrnsaver.h>

static bool gIsRefused = false;
// The X connection on which SDL may have suspended the X screen saver.
static Display* gSuspendedOn = nullptr;

void sdlRefuseScreenSaver(SDL_Window* sdl)
{
    if (gIsRefused)
        return;
    gIsRefused = true;
    // Through the session's D-Bus screen-saver service where there is one,
    // else by suspending the X screen saver on SDL's connection.
    SDL_DisableScreenSaver();
    gSuspendedOn = sdlX11Display(sdl);
}

void sdlAllowScreenSaver()
{
    if (!gIsRefused)
        return;
    gIsRefused = false;
    SDL_EnableScreenSaver();
    // SDL lifts only what it asked of D-Bus: an X suspension it made stays,
    // and each further refusal would add one. The server counts suspensions
    // per connection and never below zero, so this lifts SDL's one if it made
    // one and does nothing if it went through D-Bus.
    Display* display = gSuspendedOn;
    gSuspendedOn = nullptr;
    int event = 0, error = 0;
    if (display != nullptr && XScreenSaverQueryExtension(display, &event, &error)) {
        XScreenSaverSuspend(display, False);
        XFlush(display);
    }
}
