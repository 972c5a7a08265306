// The window class, starting and stopping, the desktop and message boxes.
#include "platform/win32/win32_shared.h"

#include <mmsystem.h>

#include <cerrno>
#include <cstdio>

// Registers the one window class the platform's windows are made from, holds the timer resolution
// at 1 ms between start and stop, and answers questions about the desktop. Two flags make both
// ends repeatable: a second start changes nothing, and a stop undoes only what was started. The
// latest window's handle is shared with win32MakeWindow, which sets it, and platformDestroyWindow,
// which clears it. The text and error conversions stand apart and keep no state.
const char kWindowClassName[] = "OpenGL";
HWND win32LastWindow = nullptr;
static bool gIsClassRegistered = false;
static bool gIsStarted = false;

HINSTANCE win32Instance()
{
    return GetModuleHandleW(nullptr);
}

bool win32RegisterClass()
{
    if (gIsClassRegistered)
        return true;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    // CS_OWNDC lets win32MakeWindow take the HDC once and set its pixel format once; without it
    // the window would borrow a shared context for each use.
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = win32WindowProc;
    windowClass.hInstance = win32Instance();
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    // A system colour stands in for a brush as its index plus one, so that index 0 is not taken
    // for no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INACTIVEBORDER + 1));
    windowClass.lpszClassName = kWindowClassName;
    if (RegisterClassExA(&windowClass) == 0) {
        std::fprintf(stderr, "tamberlo: cannot register the window class (error %lu)\n", GetLastError());
        return false;
    }
    gIsClassRegistered = true;
    return true;
}

void win32UnregisterClass()
{
    if (gIsClassRegistered)
        UnregisterClassA(kWindowClassName, win32Instance());
    gIsClassRegistered = false;
}

bool platformStartVideo()
{
    if (!win32RegisterClass())
        return false;
    // Sleep(1) sleeps a whole scheduler tick, 15.6 ms, at the default timer
    // resolution, which the frame pacing cannot steer around.
    if (!gIsStarted)
        timeBeginPeriod(1);
    gIsStarted = true;
    return true;
}

void platformStopVideo()
{
    // The windows of the class must be destroyed by now: UnregisterClassA fails while one exists.
    win32UnregisterClass();
    // Each timeBeginPeriod needs one timeEndPeriod with the same value, so the flag keeps the two
    // paired.
    if (gIsStarted)
        timeEndPeriod(1);
    gIsStarted = false;
}

void platformUseXDisplay(const char* /*name*/)
{
    // Windows has one desktop per session; there is no display to choose.
}

bool platformDesktopSize(int* width, int* height)
{
    RECT rect;
    if (!GetWindowRect(GetDesktopWindow(), &rect))
        return false;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return true;
}

void platformMessageBox(const char* text, const char* caption)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    MessageBoxA(nullptr, text, caption, MB_ICONEXCLAMATION | MB_OK);
}

int platformVerticalDpi()
{
    // Per-monitor aware, the window's own monitor decides (Windows 10 1607
    // and later); before that, the system's DPI.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    // A child window can vanish with its parent before platformDestroyWindow clears the handle,
    // hence IsWindow.
    if (getDpiForWindow != nullptr && win32LastWindow != nullptr && IsWindow(win32LastWindow)) {
        const UINT dpi = getDpiForWindow(win32LastWindow);
        if (dpi > 0)
            return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

std::wstring win32Wide(const char* utf8)
{
    // Length -1 makes the count include the terminator: "é", two bytes of UTF-8, gives size 2, cut
    // to 1 at the end. Empty text gives 1 and ends as an empty string, just as a failure does.
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (size <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), size);
    wide.resize(static_cast<size_t>(size - 1));
    return wide;
}

std::string win32Utf8(const wchar_t* wide)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(size - 1));
    return utf8;
}

void win32SetErrnoFromLastError()
{
    // Read before any other call can replace the error; codes not listed become EIO.
    switch (GetLastError()) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
        errno = EACCES;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        errno = ENOMEM;
        break;
    default:
        errno = EIO;
        break;
    }
}
