// Drawing into someone else's window: a child of it covering its client
// area, following its size and ending with it (a screen saver's preview).
#include "platform/saver_window.h"
#include "platform/win32/win32_shared.h"

#include <cstdio>

bool platformStartSaverVideo()
{
    return platformStartVideo();
}

unsigned long platformRootWindowId()
{
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(GetDesktopWindow()));
}

PlatformWindow* platformAdoptWindow(unsigned long id, void* userData, int* width, int* height, bool withGl)
{
    HWND parent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id));
    RECT client;
    if (!IsWindow(parent) || !GetClientRect(parent, &client)) {
        std::fprintf(stderr, "tamberlo: there is no window %lu\n", id);
        return nullptr;
    }
    if (!win32RegisterClass())
        return nullptr;
    auto* window = new PlatformWindow;
    window->userData = userData;
    window->isWithoutGl = !withGl;
    window->isForeign = true;
    window->parent = parent;
    window->hwnd = CreateWindowExA(0, kWindowClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                   0, 0, client.right, client.bottom, parent, nullptr, win32Instance(), window);
    if (window->hwnd == nullptr) {
        std::fprintf(stderr, "tamberlo: cannot make a window inside window %lu (error %lu)\n", id, GetLastError());
        delete window;
        return nullptr;
    }
    window->hdc = GetDC(window->hwnd);
    if (window->hdc == nullptr || (withGl && !wglSetWindowPixelFormat(window->hdc))) {
        platformDestroyWindow(window);
        return nullptr;
    }
    window->width = client.right;
    window->height = client.bottom;
    *width = client.right;
    *height = client.bottom;
    win32LastWindow = window->hwnd;
    return window;
}
