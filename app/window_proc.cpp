/*
 * Turns window messages into changes of the program's state and into calls on the kaleidoscope and
 * the user's pictures. Quitting and switching the display mode are only requested here, by posting
 * messages to the window. Size changes go through reshapeMirror, which the screen saver's own
 * message loop calls as well.
 */
#include "app/window_proc.h"

#include "app/app_window.h"
#include "app/user_pictures.h"
#include "mirror/mirror_system.h"
#include "platform/window.h"

void requestQuit(AppWindow& app)
{
    platformPostMessage(app.hWnd, WM_QUIT);
    gRunning = 0;
}

void requestToggleFullScreen(AppWindow& app)
{
    platformPostMessage(app.hWnd, WM_TOGGLEFULLSCREEN);
}

void reshapeMirror(int width, int height)
{
    // A size can arrive while there is no kaleidoscope: runSaverModeIn sets gAppWindow before it
    // creates ms, and clears ms before gAppWindow.
    if (gAppWindow != nullptr && gAppWindow->ms != nullptr)
        gAppWindow->ms->reshape(width, height);
}

static void handleKeyDown(AppWindow& app, unsigned key)
{
    switch (key) {
    case VK_ESCAPE:
        requestQuit(app);
        break;
    case VK_P:
        gPendingSnapshots += 1;
        break;
    case VK_T:
        gShowInfo = !gShowInfo;
        break;
    case VK_F1:
        requestToggleFullScreen(app);
        break;
    // Down acts twice, on the pictures and on the kaleidoscope. Pressing it again before the new
    // picture's first step is shown asks for no further picture.
    default:
        // A fresh set of sprites, and the next of the user's pictures.
        if (key == VK_DOWN && gUserPictures != nullptr)
            requestNextPicture(*gUserPictures);
        if (app.ms != nullptr)
            app.ms->handleKey(static_cast<int>(key));
        break;
    }
}

bool windowProc(PlatformWindow* hWnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    auto* app = static_cast<AppWindow*>(platformWindowUserData(hWnd));
    switch (message) {
    case WM_SIZE:
        if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
            app->active = 1;
            // The width is in the low 16 bits and the height in the next 16: 0x02580320 is 800 by
            // 600.
            reshapeMirror(static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF));
            return true;
        }
        if (wParam == SIZE_MINIMIZED) {
            app->active = 0;
            return true;
        }
        return false;
    case WM_CLOSE:
        requestQuit(*app);
        return true;
    case WM_KEYDOWN:
        if (wParam >= 256)
            return false;
        handleKeyDown(*app, static_cast<unsigned>(wParam));
        return true;
    case WM_KEYUP:
        return wParam < 256;
    case WM_SYSCOMMAND: {
        // Compared without the low four bits, which the system uses itself.
        const unsigned command = static_cast<unsigned>(wParam) & kSystemCommandMask;
        // Claiming these two commands keeps the default handling from starting a screen saver or
        // powering the monitor down.
        return command == SC_SCREENSAVE || command == SC_MONITORPOWER;
    }
    case WM_TOGGLEFULLSCREEN:
        gFullScreen = gFullScreen != 1 ? 1 : 0;
        // The mode is flipped before the pass is told to end. Unlike requestQuit, this leaves
        // gRunning alone.
        platformPostMessage(hWnd, WM_QUIT);
        return false;
    default:
        return false;
    }
}
