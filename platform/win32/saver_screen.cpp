// The full-screen saver's window: one over the whole virtual screen, so
// that every monitor shows the one run the program draws, in one frame.
#include "platform/win32/win32_shared.h"

#include "platform/screen_saver.h"
#include "platform/win32/saver_input.h"

#include <cstdio>

static WNDPROC gClassProc = nullptr;

static void endSaver(HWND hwnd)
{
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

// What the window is sent rather than posted: its background, the cursor's
// shape, losing the foreground, the system's commands.
static LRESULT CALLBACK saverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        // Black until the first frame, not the class's grey.
        RECT area;
        GetClientRect(hwnd, &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return 1;
    }
    case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
    case WM_ACTIVATEAPP:
        // Another program in front (a dialog of the system, a task switch):
        // the user is back.
        if (wParam == FALSE)
            endSaver(hwnd);
        break;
    case WM_SYSCOMMAND:
        // Windows keeps the low four bits for itself. Already saving the
        // screen: nothing to start; no monitor sleep is held off.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE)
            return 0;
        break;
    case WM_DESTROY:
        stopWatchingSaverInput();
        break;
    }
    return CallWindowProcA(gClassProc, hwnd, message, wParam, lParam);
}

PlatformWindow* platformCreateScreenSaverWindow(unsigned long /*id*/, void* userData, int* width, int* height,
                                                bool withGl)
{
    if (!win32RegisterClass())
        return nullptr;
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int wide = GetSystemMetrics(SM_CXVIRTUALSCREEN), high = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // A tool window: no button on the task bar for it to be switched away with.
    const Win32WindowShape shape = {WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                    "Tamberlo", left, top, wide, high, nullptr};
    PlatformWindow* window = win32MakeWindow(shape, userData, withGl, "Tamberlo.scr: cannot create the window");
    if (window == nullptr)
        return nullptr;
    window->width = wide;
    window->height = high;
    *width = wide;
    *height = high;
    gClassProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saverProc)));
    ShowWindow(window->hwnd, SW_SHOW);
    SetForegroundWindow(window->hwnd);
    ShowCursor(FALSE);
    watchSaverInput(window->hwnd);
    return window;
}
