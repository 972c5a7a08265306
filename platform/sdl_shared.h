#pragma once

// What the SDL layer's files share; nothing outside platform/ sees it.
#include <SDL2/SDL.h>

struct PlatformWindow {
    SDL_Window* sdl = nullptr;
    void* userData = nullptr;
};

// The event type that carries the shell's own messages.
extern Uint32 sdlPrivateEventType;
extern bool sdlIsVideoStarted;
