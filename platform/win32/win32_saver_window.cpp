// Drawing into someone else's window: a child of it covering its client
// area, following its size and ending with it (a screen saver's preview).
#include "platform/saver_window.h"
#include "platform/win32/win32_shared.h"

#include <cstdio>

// Makes a child window inside a parent given by number, once the parent is found to exist and the
// class is registered. Having a parent makes win32MakeWindow mark the window as foreign. From then
// on platformPeekMessage resizes it with the parent and reports WM_CLOSE when the parent is gone.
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
    char failure[96];
    std::snprintf(failure, sizeof failure, "tamberlo: cannot make a window inside window %lu", id);
    const Win32WindowShape shape = {0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, "", 0, 0,
                                    client.right, client.bottom, parent};
    PlatformWindow* window = win32MakeWindow(shape, userData, withGl, failure);
    if (window == nullptr)
        return nullptr;
    // A client rectangle starts at 0, 0, so right and bottom are its size; followParent compares
    // the parent's later sizes with these.
    window->width = client.right;
    window->height = client.bottom;
    *width = client.right;
    *height = client.bottom;
    return window;
}
