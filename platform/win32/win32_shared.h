#pragma once

// What the Windows room's files share; nothing outside platform/ sees it.
//
// The program's own headers come before <windows.h>: messages.h declares
// WM_SIZE, VK_F1 and the rest as enumerators with Windows' numbers, and
// <windows.h> then defines the same names as macros. In this order the
// enumerators exist before the macros do, every later use reads Windows'
// own macro, and the checks below hold the two to the same numbers. A file
// of this room includes this header first and <windows.h> through it only.
#include "platform/frame_pixels.h"
#include "platform/messages.h"
#include "platform/window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ours {
constexpr unsigned kMessages[] = {WM_SIZE, WM_CLOSE, WM_QUIT, WM_KEYDOWN, WM_KEYUP, WM_SYSCOMMAND, WM_USER};
constexpr unsigned kSizes[] = {SIZE_RESTORED, SIZE_MINIMIZED, SIZE_MAXIMIZED};
constexpr unsigned kCommands[] = {SC_SCREENSAVE, SC_MONITORPOWER};
constexpr int kKeys[] = {VK_RETURN, VK_ESCAPE, VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN,
                         VK_NUMPAD0, VK_NUMPAD1, VK_F1, VK_F12};
}  // namespace ours

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

static_assert(ours::kMessages[0] == WM_SIZE && ours::kMessages[1] == WM_CLOSE && ours::kMessages[2] == WM_QUIT &&
              ours::kMessages[3] == WM_KEYDOWN && ours::kMessages[4] == WM_KEYUP &&
              ours::kMessages[5] == WM_SYSCOMMAND && ours::kMessages[6] == WM_USER);
static_assert(ours::kSizes[0] == SIZE_RESTORED && ours::kSizes[1] == SIZE_MINIMIZED &&
              ours::kSizes[2] == SIZE_MAXIMIZED);
static_assert(ours::kCommands[0] == SC_SCREENSAVE && ours::kCommands[1] == SC_MONITORPOWER);
static_assert(ours::kKeys[0] == VK_RETURN && ours::kKeys[1] == VK_ESCAPE && ours::kKeys[2] == VK_SPACE &&
              ours::kKeys[3] == VK_LEFT && ours::kKeys[4] == VK_UP && ours::kKeys[5] == VK_RIGHT &&
              ours::kKeys[6] == VK_DOWN && ours::kKeys[7] == VK_NUMPAD0 && ours::kKeys[8] == VK_NUMPAD1 &&
              ours::kKeys[9] == VK_F1 && ours::kKeys[10] == VK_F12);

struct PlatformWindow {
    HWND hwnd = nullptr;
    HDC hdc = nullptr;  // the class has CS_OWNDC: kept for the window's life
    void* userData = nullptr;
    bool isWithoutGl = false;
    // A child of someone else's window (a screen saver's preview): it
    // follows the parent's client size and ends with it.
    bool isForeign = false;
    bool isGone = false;
    HWND parent = nullptr;
    int width = 0, height = 0;
    // What the window system sent while no procedure was set, for the pump.
    std::vector<PlatformMessage> sent;
    // The frame drawn on the CPU, shown with SetDIBitsToDevice.
    std::vector<std::uint32_t> frame;
    int frameWidth = 0, frameHeight = 0;
};

struct PlatformContext {
    HGLRC hglrc = nullptr;
};

// The window class "OpenGL", registered by platformStartVideo (or the
// saver's start), and the module it belongs to.
extern const char kWindowClassName[];
HINSTANCE win32Instance();
bool win32RegisterClass();
void win32UnregisterClass();

// The window most recently made, for the monitor whose DPI the text takes.
extern HWND win32LastWindow;

// The window class's procedure; every window of the class gets its messages
// there.
LRESULT CALLBACK win32WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The pixel format every GL window of the program gets: double-buffered
// RGBA, the colour bits asked, no depth buffer (nothing tests depth, and a
// software rasteriser keeps to its fast paths without one). False, with
// the reason on stderr, when the device context takes none.
bool wglSetWindowPixelFormat(HDC hdc);

// A window of the class, with its device context and, for GL, its pixel
// format; one with a parent is a child in someone else's window. Null,
// with `failure` and the system's error on stderr, when it cannot be made.
struct Win32WindowShape {
    DWORD exStyle, style;
    const char* title;
    int x, y, width, height;
    HWND parent;
};
PlatformWindow* win32MakeWindow(const Win32WindowShape& shape, void* userData, bool withGl, const char* failure);

// UTF-8 to UTF-16 for the wide calls, and back; empty for invalid text.
std::wstring win32Wide(const char* utf8);
std::string win32Utf8(const wchar_t* wide);

// errno for the last Win32 error, for the callers that report with strerror.
void win32SetErrnoFromLastError();
