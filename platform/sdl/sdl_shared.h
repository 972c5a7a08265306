#pragma once

// What the SDL layer's files share; nothing outside platform/ sees it.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

struct PlatformMessage;
struct WaylandFrame;
struct _XDisplay;

struct PlatformWindow {
    SDL_Window* sdl = nullptr;
    void* userData = nullptr;
    // A window someone else owns (screen-saver mode): its X id and the size
    // last reported by the X server, which SDL does not follow for it.
    bool isForeign = false;
    unsigned long xid = 0;
    int width = 0;
    int height = 0;
    // Its GL goes through GLX on SDL's X connection, not through SDL.
    _XDisplay* xDisplay = nullptr;
    bool isSingleBuffered = false;
    // Shown without GL: on Wayland through buffers of our own, elsewhere
    // through SDL's window framebuffer, straight when its size and format
    // are the frame's, else through the frame drawn here first.
    bool isWithoutGl = false;
    bool isFramebufferMissing = false;  // said once on stderr
    WaylandFrame* wayland = nullptr;
    std::vector<std::uint32_t> asideFrame;
    int asideWidth = 0, asideHeight = 0;
    bool isDrawnAside = false;
};

// A GL context: SDL's for our own window, a GLX one for a foreign window.
struct PlatformContext {
    SDL_GLContext sdl = nullptr;
    struct __GLXcontextRec* glx = nullptr;
    _XDisplay* glxDisplay = nullptr;
};

// The event type that carries the shell's own messages.
extern Uint32 sdlPrivateEventType;
extern bool sdlIsVideoStarted;

// SDL_Init of the video subsystem with the hints already set, and that a
// window framebuffer be the system's own (XShm on X11): SDL would otherwise
// remake the window for GL and draw the framebuffer as a texture, the very
// cost a frame drawn without GL avoids. False, with
// `failure` and the reason on stderr, when it gives no display.
bool sdlStartVideo(const char* failure);

// The X connection SDL draws the window through; null off X11.
_XDisplay* sdlX11Display(SDL_Window* sdl);

// Screen saving refused while our own window has the focus, and allowed
// again as soon as it loses it or goes.
void sdlRefuseScreenSaver(SDL_Window* sdl);
void sdlAllowScreenSaver();

// The X server's word on a foreign window (its size, its destruction) as a
// message; false for anything else.
bool sdlForeignWindowMessage(const SDL_Event& event, PlatformWindow* window, PlatformMessage* message);
// The window has gone without our hearing of it (an X error was seen).
bool sdlForeignWindowIsGone(PlatformWindow* window);

// A classic GL context for a foreign window, made for the window's own
// screen and visual, current on return; null, with the reason on stderr,
// when that visual has no GL.
PlatformContext* glxCreateContext(PlatformWindow* window);
bool glxMakeCurrent(PlatformWindow* window, PlatformContext* context);
void glxDeleteContext(PlatformContext* context);
void glxSwapBuffers(PlatformWindow* window);

// What the program cannot draw with in the current context; null when it
// has all it needs.
const char* sdlMissingInContext();

// GL_RENDERER of the X display's GL, asked on a connection of our own with
// a pbuffer; false when it has none that would do.
bool glxProbeRenderer(char* name, int size);
