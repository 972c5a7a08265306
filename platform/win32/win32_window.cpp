// The program's own top-level window: full screen or framed.
#include "platform/win32/win32_shared.h"

#include <cstdio>

PlatformWindow* platformCreateWindow(const char* title, int width, int height, bool fullScreen,
                                     void* userData, bool withGl)
{
    DWORD style = 0, exStyle = 0;
    RECT rect = {0, 0, width, height};
    if (fullScreen) {
        // Borderless and above the others, the desktop's size; the display
        // mode is never changed.
        style = WS_POPUP;
        exStyle = WS_EX_APPWINDOW | WS_EX_TOPMOST;
    } else {
        style = WS_OVERLAPPEDWINDOW;
        exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
    // The frame's outer corner at the screen's corner.
    const Win32WindowShape shape = {exStyle, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, title, 0, 0,
                                    rect.right - rect.left, rect.bottom - rect.top, nullptr};
    return win32MakeWindow(shape, userData, withGl, "tamberlo: cannot create the window");
}

PlatformWindow* win32MakeWindow(const Win32WindowShape& shape, void* userData, bool withGl, const char* failure)
{
    auto* window = new PlatformWindow;
    window->userData = userData;
    window->isWithoutGl = !withGl;
    // A child is always one in someone else's window here.
    window->isForeign = shape.parent != nullptr;
    window->parent = shape.parent;
    window->hwnd = CreateWindowExA(shape.exStyle, kWindowClassName, shape.title, shape.style, shape.x, shape.y,
                                   shape.width, shape.height, shape.parent, nullptr, win32Instance(), window);
    if (window->hwnd == nullptr) {
        std::fprintf(stderr, "%s (error %lu)\n", failure, GetLastError());
        delete window;
        return nullptr;
    }
    window->hdc = GetDC(window->hwnd);
    if (window->hdc == nullptr || (withGl && !wglSetWindowPixelFormat(window->hdc))) {
        if (window->hdc == nullptr)
            std::fprintf(stderr, "tamberlo: the window has no device context\n");
        platformDestroyWindow(window);
        return nullptr;
    }
    win32LastWindow = window->hwnd;
    return window;
}

void platformShowWindow(PlatformWindow* window)
{
    ShowWindow(window->hwnd, SW_SHOWNORMAL);
    // Keys come to the window in front; a window made by a program the user
    // just started is let to the front.
    SetForegroundWindow(window->hwnd);
}

// A 32-bit icon with its alpha, from RGBA rows top first.
static HICON makeIcon(const unsigned char* rgba, int side)
{
    BITMAPV5HEADER header = {};
    header.bV5Size = sizeof header;
    header.bV5Width = side;
    header.bV5Height = -side;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                                      nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr)
        return nullptr;
    auto* out = static_cast<unsigned char*>(bits);
    for (int i = 0; i < side * side; ++i) {
        out[4 * i + 0] = rgba[4 * i + 2];
        out[4 * i + 1] = rgba[4 * i + 1];
        out[4 * i + 2] = rgba[4 * i + 0];
        out[4 * i + 3] = rgba[4 * i + 3];
    }
    HBITMAP mask = CreateBitmap(side, side, 1, 1, nullptr);
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

void platformSetWindowIcon(PlatformWindow* window, const unsigned char* rgba, int side)
{
    // The executable's own icon resource serves Explorer; the window's, the
    // task bar and Alt+Tab. The system keeps no copy: the icon lives as long
    // as the run.
    static HICON icon = makeIcon(rgba, side);
    if (icon == nullptr)
        return;
    SendMessageA(window->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(window->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void platformDestroyWindow(PlatformWindow* window)
{
    if (window == nullptr)
        return;
    if (window->hwnd != nullptr && !window->isGone) {
        if (window->hdc != nullptr)
            ReleaseDC(window->hwnd, window->hdc);
        // Its messages find no window data from now on.
        SetWindowLongPtrA(window->hwnd, GWLP_USERDATA, 0);
        DestroyWindow(window->hwnd);
    }
    if (win32LastWindow == window->hwnd)
        win32LastWindow = nullptr;
    delete window;
}

void* platformWindowUserData(PlatformWindow* window)
{
    return window->userData;
}

void platformShowCursor(bool show)
{
    ShowCursor(show ? TRUE : FALSE);
}
