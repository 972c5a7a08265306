// The message queue and the window class's procedure.
#include "platform/win32/win32_shared.h"

static PlatformWindowProc gWindowProc = nullptr;

void platformSetWindowProc(PlatformWindowProc proc)
{
    gWindowProc = proc;
}

static PlatformWindow* windowOf(HWND hwnd)
{
    return reinterpret_cast<PlatformWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK win32WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // The creation parameter: the window's own record, or null for the
        // windows made only to ask the GL a question.
        auto* window = static_cast<PlatformWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
        if (window != nullptr)
            window->hwnd = hwnd;
    }
    PlatformWindow* window = windowOf(hwnd);
    if (window == nullptr)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_DESTROY && window->isForeign) {
        // Gone with its parent; the pump is told by platformPeekMessage.
        window->isGone = true;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        return 0;
    }
    if (message == WM_SIZE) {
        window->width = LOWORD(lParam);
        window->height = HIWORD(lParam);
    }
    if (gWindowProc != nullptr) {
        if (gWindowProc(window, message, wParam, static_cast<std::intptr_t>(lParam)))
            return 0;
    } else if (message == WM_SIZE || message == WM_CLOSE) {
        window->sent.push_back({message, static_cast<std::uintptr_t>(wParam), static_cast<std::intptr_t>(lParam)});
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The messages the program handles itself when the pump takes them: keys,
// quitting and the program's own. The rest are the system's, dispatched.
static bool isForThePump(const MSG& msg)
{
    return msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_QUIT ||
           (msg.message >= WM_USER && msg.message < 0x8000);
}

// A child in someone else's window covers the parent's client area, as
// large as it is now.
static void followParent(PlatformWindow* window)
{
    RECT client;
    if (!GetClientRect(window->parent, &client))
        return;
    if (client.right != window->width || client.bottom != window->height)
        MoveWindow(window->hwnd, 0, 0, client.right, client.bottom, TRUE);
}

bool platformPeekMessage(PlatformWindow* window, PlatformMessage* message)
{
    if (window->isForeign) {
        if (!window->isGone && !IsWindow(window->parent))
            window->isGone = true;
        if (window->isGone) {
            *message = {WM_CLOSE, 0, 0};
            return true;
        }
        followParent(window);
    }
    for (;;) {
        if (!window->sent.empty()) {
            *message = window->sent.front();
            window->sent.erase(window->sent.begin());
            return true;
        }
        MSG msg;
        if (!PeekMessageA(&msg, window->hwnd, 0, 0, PM_REMOVE))
            return false;
        if (isForThePump(msg)) {
            *message = {msg.message, static_cast<std::uintptr_t>(msg.wParam), static_cast<std::intptr_t>(msg.lParam)};
            return true;
        }
        // Key messages are not translated into characters: keys are read as
        // key-downs alone.
        DispatchMessageA(&msg);
        if (window->isGone) {
            *message = {WM_CLOSE, 0, 0};
            return true;
        }
    }
}

void platformWaitMessage()
{
    WaitMessage();
}

void platformPostMessage(PlatformWindow* window, unsigned message)
{
    PostMessageA(window->hwnd, message, 0, 0);
}
