// Input ends the full-screen saver.
#include "platform/win32/saver_input.h"

#include <cstdlib>

static HWND gWatched = nullptr;
static HHOOK gHook = nullptr;
static POINT gStart = {0, 0};
static bool gHasStart = false;
static bool gIsEnding = false;

bool endsScreenSaver(UINT message, POINT cursor, POINT start)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCXBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        return true;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        return std::abs(cursor.x - start.x) > kStillPixels || std::abs(cursor.y - start.y) > kStillPixels;
    default:
        return false;
    }
}

// Every message the thread takes from its queue passes here, the keys
// too, which the pump keeps to itself without dispatching them.
static LRESULT CALLBACK seeMessage(int code, WPARAM removal, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code != HC_ACTION || removal != PM_REMOVE || gIsEnding || gWatched == nullptr)
        return CallNextHookEx(gHook, code, removal, lParam);
    // The first report gives the start: Windows sends one as the window
    // appears, and what GetCursorPos says before it may be stale (Wine
    // answers with the screen's centre until the pointer has moved).
    const bool isMove = message->message == WM_MOUSEMOVE || message->message == WM_NCMOUSEMOVE;
    if (isMove && !gHasStart) {
        gStart = message->pt;
        gHasStart = true;
    } else if (endsScreenSaver(message->message, message->pt, gStart)) {
        gIsEnding = true;
        PostMessageA(gWatched, WM_CLOSE, 0, 0);
    }
    return CallNextHookEx(gHook, code, removal, lParam);
}

void watchSaverInput(HWND window)
{
    gWatched = window;
    gIsEnding = false;
    gHasStart = false;
    if (gHook == nullptr)
        gHook = SetWindowsHookExA(WH_GETMESSAGE, seeMessage, nullptr, GetCurrentThreadId());
}

void stopWatchingSaverInput()
{
    if (gHook != nullptr)
        UnhookWindowsHookEx(gHook);
    gHook = nullptr;
    gWatched = nullptr;
}
