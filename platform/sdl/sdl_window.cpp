// The window with its GL context.
#include "platform/sdl/sdl_shared.h"
#include "platform/sdl/wayland_frame.h"
#include "platform/window.h"

#include <GL/gl.h>

#include <cstdio>

#ifndef GL_CONTEXT_PROFILE_MASK
#define GL_CONTEXT_PROFILE_MASK 0x9126
#define GL_CONTEXT_CORE_PROFILE_BIT 0x00000001
#endif

static void requestVisual(bool stereo)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Nothing tests depth; a depth buffer would only cost its clear and
    // keep a software rasteriser off its fast paths.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STEREO, stereo ? 1 : 0);
}

PlatformWindow* platformCreateWindow(const char* title, int width, int height, bool fullScreen,
                                     void* userData, bool withGl)
{
    Uint32 flags = SDL_WINDOW_HIDDEN | (withGl ? SDL_WINDOW_OPENGL : 0);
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
    window->isWithoutGl = !withGl;
    return window;
}

bool platformProbeGlRenderer(char* name, int size)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && SDL_strcmp(driver, "x11") == 0)
        return glxProbeRenderer(name, size);
    requestVisual(false);
    SDL_Window* sdl = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (sdl == nullptr)
        return false;
    SDL_GLContext context = SDL_GL_CreateContext(sdl);
    if (context == nullptr) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
        context = SDL_GL_CreateContext(sdl);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    }
    // A GL the designed passes would refuse counts as none: its error
    // stays as it is.
    const char* renderer = nullptr;
    if (context != nullptr && SDL_GL_MakeCurrent(sdl, context) == 0 && sdlMissingInContext() == nullptr)
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer != nullptr)
        SDL_strlcpy(name, renderer, static_cast<size_t>(size));
    if (context != nullptr) {
        SDL_GL_MakeCurrent(sdl, nullptr);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(sdl);
    return renderer != nullptr;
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

void platformSetWindowIcon(PlatformWindow* window, const unsigned char* rgba, int side)
{
    // SDL copies the pixels into the window's icon property.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), side, side, 32,
                                                              side * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return;
    SDL_SetWindowIcon(window->sdl, surface);
    SDL_FreeSurface(surface);
}

void platformDestroyWindow(PlatformWindow* window)
{
    if (window == nullptr)
        return;
    destroyWaylandFrame(window->wayland);
    window->wayland = nullptr;
    if (!window->isForeign) {
        sdlAllowScreenSaver();
        // Hidden first, so that no more keys come to it, and the keys it has
        // had taken into the queue: the window that replaces it handles them.
        // A foreign window is not ours to hide.
        SDL_HideWindow(window->sdl);
        SDL_PumpEvents();
    }
    SDL_DestroyWindow(window->sdl);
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

const char* sdlMissingInContext()
{
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    glGetError();  // GL before 3.2 has no profiles and rejects the query
    GLint clipPlanes = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &clipPlanes);
    if (profile & GL_CONTEXT_CORE_PROFILE_BIT)
        return "the OpenGL context is core-only; a compatibility profile is needed";
    if (clipPlanes < 2)
        return "the OpenGL context has fewer than two user clip planes";
    return nullptr;
}

PlatformContext* platformCreateContext(PlatformWindow* window)
{
    // SDL allows no GL on a window that shows a framebuffer.
    if (window->isWithoutGl) {
        std::fprintf(stderr, "tamberlo: a window made to be shown without GL gets no GL context\n");
        return nullptr;
    }
    if (window->isForeign)
        return glxCreateContext(window);
    SDL_GLContext context = SDL_GL_CreateContext(window->sdl);
    if (context == nullptr) {
        // A GL older than 3.2 knows no profiles, and some refuse to be asked
        // for one; what they give is the compatibility kind anyway.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
        context = SDL_GL_CreateContext(window->sdl);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    }
    if (context == nullptr) {
        std::fprintf(stderr, "tamberlo: no OpenGL context with a compatibility profile: %s\n",
                     SDL_GetError());
        return nullptr;
    }
    if (const char* missing = sdlMissingInContext()) {
        std::fprintf(stderr, "tamberlo: %s\n", missing);
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    // Pacing is the frame clock's job, not the display's refresh.
    SDL_GL_SetSwapInterval(0);
    auto* made = new PlatformContext;
    made->sdl = context;
    return made;
}

bool platformMakeCurrent(PlatformWindow* window, PlatformContext* context)
{
    if (window != nullptr && window->isForeign)
        return glxMakeCurrent(window, context);
    return SDL_GL_MakeCurrent(window != nullptr ? window->sdl : nullptr,
                              context != nullptr ? context->sdl : nullptr) == 0;
}

void platformDeleteContext(PlatformContext* context)
{
    if (context == nullptr)
        return;
    if (context->glx != nullptr) {
        glxDeleteContext(context);
        return;
    }
    SDL_GL_DeleteContext(context->sdl);
    delete context;
}

void platformSwapBuffers(PlatformWindow* window)
{
    if (window->isForeign)
        glxSwapBuffers(window);
    else
        SDL_GL_SwapWindow(window->sdl);
}
