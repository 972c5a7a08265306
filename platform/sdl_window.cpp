#include "platform/window.h"

#include "platform/virtual_keys.h"

#include <SDL2/SDL.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef GL_CONTEXT_PROFILE_MASK
#define GL_CONTEXT_PROFILE_MASK 0x9126
#define GL_CONTEXT_CORE_PROFILE_BIT 0x00000001
#endif

struct PlatformWindow {
    SDL_Window* sdl = nullptr;
    void* userData = nullptr;
};

static Uint32 privateEventType = static_cast<Uint32>(-1);
static bool isVideoStarted = false;

static bool driverWasChosen()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && driver[0] != '\0';
}

// Why no display can be reached, for the one line that says so.
static const char* missingDisplayReason()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 == nullptr || x11[0] == '\0') && (wayland == nullptr || wayland[0] == '\0'))
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return "the display named by DISPLAY or WAYLAND_DISPLAY cannot be reached";
}

bool platformStartVideo()
{
    // Screen saving is refused only while our window has the focus.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!driverWasChosen()) {
        // Only drivers that show something; SDL would otherwise fall back to
        // drawing nowhere. Wayland only where a compositor is announced.
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland != nullptr && wayland[0] != '\0' ? "wayland,x11,kmsdrm" : "x11,kmsdrm");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tamberlo: no display to open a window on: %s\n",
                     driverWasChosen() ? SDL_GetError() : missingDisplayReason());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver != nullptr &&
                          (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (headless && !driverWasChosen()) {
        std::fprintf(stderr, "tamberlo: no display to open a window on: %s\n", missingDisplayReason());
        SDL_Quit();
        return false;
    }
    privateEventType = SDL_RegisterEvents(1);
    if (privateEventType == static_cast<Uint32>(-1)) {
        std::fprintf(stderr, "tamberlo: the window system has no room for our messages: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    isVideoStarted = true;
    return true;
}

void platformStopVideo()
{
    isVideoStarted = false;
    SDL_Quit();
}

bool platformDesktopSize(int* width, int* height)
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    *width = mode.w;
    *height = mode.h;
    return true;
}

static void requestVisual(bool stereo)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STEREO, stereo ? 1 : 0);
}

PlatformWindow* platformCreateWindow(const char* title, int width, int height, bool fullScreen,
                                     void* userData)
{
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
    else
        flags |= SDL_WINDOW_RESIZABLE;
    // Stereo only steers the choice of visual: most systems have none.
    requestVisual(true);
    SDL_Window* sdl = SDL_CreateWindow(title, 0, 0, width, height, flags);
    if (sdl == nullptr) {
        requestVisual(false);
        sdl = SDL_CreateWindow(title, 0, 0, width, height, flags);
    }
    if (sdl == nullptr) {
        std::fprintf(stderr, "tamberlo: cannot create the window: %s\n", SDL_GetError());
        return nullptr;
    }
    // Keys only: no input method popping up over the picture.
    SDL_StopTextInput();
    auto* window = new PlatformWindow;
    window->sdl = sdl;
    window->userData = userData;
    return window;
}

void platformShowWindow(PlatformWindow* window)
{
    SDL_ShowWindow(window->sdl);
    if (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP)
        return;
    // SDL places the client area; the frame's outer corner belongs at the
    // screen's corner.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window->sdl, &top, &left, nullptr, nullptr) != 0)
        return;
    // A move to where the window already is waits for the window manager to
    // answer, which it never does when nothing changes.
    int x = 0, y = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    if (x != left || y != top)
        SDL_SetWindowPosition(window->sdl, left, top);
}

void platformDestroyWindow(PlatformWindow* window)
{
    if (window == nullptr)
        return;
    SDL_DestroyWindow(window->sdl);
    SDL_EnableScreenSaver();
    delete window;
}

void* platformWindowUserData(PlatformWindow* window)
{
    return window->userData;
}

void platformShowCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

PlatformContext* platformCreateContext(PlatformWindow* window)
{
    SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
    if (context == nullptr) {
        std::fprintf(stderr, "tamberlo: no OpenGL context with a compatibility profile: %s\n",
                     SDL_GetError());
        return nullptr;
    }
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    glGetError();  // GL before 3.2 has no profiles and rejects the query
    GLint clipPlanes = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &clipPlanes);
    const char* missing = nullptr;
    if (profile & GL_CONTEXT_CORE_PROFILE_BIT)
        missing = "the OpenGL context is core-only; a compatibility profile is needed";
    else if (clipPlanes < 2)
        missing = "the OpenGL context has fewer than two user clip planes";
    if (missing != nullptr) {
        std::fprintf(stderr, "tamberlo: %s\n", missing);
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    // Pacing is the frame clock's job, not the display's refresh.
    SDL_GL_SetSwapInterval(0);
    return static_cast<PlatformContext*>(context);
}

bool platformMakeCurrent(PlatformWindow* window, PlatformContext* context)
{
    return SDL_GL_MakeCurrent(window != nullptr ? window->sdl : nullptr,
                              static_cast<SDL_GLContext>(context)) == 0;
}

void platformDeleteContext(PlatformContext* context)
{
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void platformSwapBuffers(PlatformWindow* window)
{
    SDL_GL_SwapWindow(window->sdl);
}

static bool sizeMessage(SDL_Window* sdl, unsigned kind, PlatformMessage* message)
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    *message = {WM_SIZE, kind, packSize(width, height)};
    return true;
}

// Turns one SDL event into a message for the window; false for events that
// have none or belong to another window.
static bool translate(const SDL_Event& event, SDL_Window* sdl, PlatformMessage* message)
{
    const Uint32 id = SDL_GetWindowID(sdl);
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
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SDL_DisableScreenSaver();
            return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SDL_EnableScreenSaver();
            return false;
        default:
            return false;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.windowID != id && event.key.windowID != 0)
            return false;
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
        if (event.type == privateEventType && event.user.windowID == id) {
            *message = {static_cast<unsigned>(event.user.code), 0, 0};
            return true;
        }
        return false;
    }
}

bool platformPeekMessage(PlatformWindow* window, PlatformMessage* message)
{
    SDL_Event event;
    // SDL ends each poll at a sentinel it queues behind the events already
    // there, so a message posted while those were handled waits for the
    // next poll; without a second look it would wait a whole frame.
    for (int look = 0; look < 2; ++look) {
        while (SDL_PollEvent(&event)) {
            if (translate(event, window->sdl, message))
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
    event.type = privateEventType;
    event.user.windowID = SDL_GetWindowID(window->sdl);
    event.user.code = static_cast<Sint32>(message);
    SDL_PushEvent(&event);
}

void platformMessageBox(const char* text, const char* caption)
{
    // Without a window system there is nothing to show a box on, and the
    // failed start has already said why in one line.
    if (!isVideoStarted)
        return;
    std::fprintf(stderr, "%s: %s\n", caption, text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, nullptr);
}

int platformVerticalDpi()
{
    float vertical = 0.0f;
    if (SDL_GetDisplayDPI(0, nullptr, nullptr, &vertical) != 0 || vertical < 1.0f)
        return 96;
    return static_cast<int>(vertical + 0.5f);
}

std::int64_t platformCounter()
{
    return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

std::int64_t platformCounterFrequency()
{
    return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
}

void platformSleep(int milliseconds)
{
    SDL_Delay(static_cast<Uint32>(milliseconds));
}
