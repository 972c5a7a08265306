// Frames drawn without GL, shown through SDL's window framebuffer (XShm on
// X11) or, on Wayland, through shared-memory buffers of our own.
#include "platform/frame_pixels.h"
#include "platform/sdl/sdl_shared.h"
#include "platform/sdl/wayland_frame.h"

#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cstdio>

// Made at the first frame of a window on Wayland; false elsewhere.
static bool startWayland(PlatformWindow* window)
{
    if (window->wayland != nullptr)
        return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
        return false;
    window->wayland = createWaylandFrame(info.info.wl.display, info.info.wl.surface);
    return window->wayland != nullptr;
}

static bool isOnWayland()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && SDL_strcmp(driver, "wayland") == 0;
}

static bool isFrameFormat(Uint32 format)
{
    // In memory B, G, R and a fourth byte nothing reads.
    return format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888;
}

bool platformFramePixels(PlatformWindow* window, int width, int height, PlatformPixels* pixels)
{
    *pixels = PlatformPixels{};
    if (width <= 0 || height <= 0 || !window->isWithoutGl)
        return false;
    if (isOnWayland()) {
        int stride = 0;
        std::uint32_t* words = startWayland(window) ? waylandFramePixels(window->wayland, width, height, &stride) : nullptr;
        if (words == nullptr)
            return false;
        *pixels = {words, width, height, stride};
        return true;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window->sdl);
    if (surface == nullptr) {
        if (!window->isFramebufferMissing)
            std::fprintf(stderr, "tamberlo: the window has no framebuffer: %s\n", SDL_GetError());
        window->isFramebufferMissing = true;
        return false;
    }
    window->isDrawnAside = surface->w != width || surface->h != height || !isFrameFormat(surface->format->format);
    if (!window->isDrawnAside) {
        *pixels = {static_cast<std::uint32_t*>(surface->pixels), width, height, surface->pitch / 4};
        return true;
    }
    // Between a change of size and its message, or a visual of another
    // format: drawn here, then copied over as far as both reach.
    window->asideFrame.resize(static_cast<size_t>(width) * height);
    window->asideWidth = width;
    window->asideHeight = height;
    *pixels = {window->asideFrame.data(), width, height, width};
    return true;
}

void platformPresentPixels(PlatformWindow* window)
{
    if (window->wayland != nullptr) {
        presentWaylandFrame(window->wayland);
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window->sdl);
    if (surface == nullptr)
        return;
    if (window->isDrawnAside) {
        if (surface->w != window->asideWidth || surface->h != window->asideHeight)
            SDL_FillRect(surface, nullptr, 0);
        SDL_ConvertPixels(std::min(surface->w, window->asideWidth), std::min(surface->h, window->asideHeight),
                          SDL_PIXELFORMAT_XRGB8888, window->asideFrame.data(), window->asideWidth * 4,
                          surface->format->format, surface->pixels, surface->pitch);
    }
    SDL_UpdateWindowSurface(window->sdl);
}
