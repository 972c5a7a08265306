/*
 * Starts and stops the video layer and makes and destroys the program's window, with its GL
 * context where one is used. registerWindowClass comes before createGLWindow, and destroyGLWindow
 * undoes the window in reverse order. hWnd and hRC in AppWindow record what exists.
 */
#include "app/gl_window.h"

#include "app/app_window.h"
#include "app/program_icon.h"
#include "app/window_proc.h"
#include "platform/window.h"

bool registerWindowClass(AppWindowClass& /*windowClass*/)
{
    platformSetWindowProc(windowProc);
    if (platformStartVideo())
        return true;
    platformMessageBox("RegisterClassEx Failed!", "Error");
    return false;
}

void unregisterWindowClass(AppWindowClass& /*windowClass*/)
{
    platformStopVideo();
}

bool createGLWindow(AppWindow& app)
{
    const bool fullScreen = app.fullScreen == 1;
    int width = app.width;
    int height = app.height;
    if (fullScreen) {
        platformShowCursor(false);
    } else {
        // A 1920 by 1080 app asks for a 1912 by 1016 client area; app.width and app.height
        // themselves stay unchanged.
        width -= kFrameWidthLoss;
        height -= kFrameHeightLoss;
    }
    app.hWnd = platformCreateWindow(app.title, width, height, fullScreen, &app, !app.isCpuDrawn);
    if (app.hWnd != nullptr && !app.isCpuDrawn) {
        app.hRC = platformCreateContext(app.hWnd);
        // A context that cannot be made current is deleted and then counts as one that was never
        // made.
        if (app.hRC != nullptr && !platformMakeCurrent(app.hWnd, app.hRC)) {
            platformDeleteContext(app.hRC);
            app.hRC = nullptr;
        }
        // Clearing hWnd leads into the failure branch below, which also brings the cursor back.
        if (app.hRC == nullptr) {
            platformDestroyWindow(app.hWnd);
            app.hWnd = nullptr;
        }
    }
    if (app.hWnd == nullptr) {
        if (fullScreen)
            platformShowCursor(true);
        return false;
    }
    const std::vector<unsigned char>& icon = programIcon();
    if (!icon.empty())
        platformSetWindowIcon(app.hWnd, icon.data(), kProgramIconSide);
    platformShowWindow(app.hWnd);
    app.active = 1;
    return true;
}

bool destroyGLWindow(AppWindow& app)
{
    if (app.hWnd != nullptr) {
        if (app.hRC != nullptr) {
            // The context is released before it is deleted, and deleted before its window goes.
            platformMakeCurrent(app.hWnd, nullptr);
            platformDeleteContext(app.hRC);
            app.hRC = nullptr;
        }
        platformDestroyWindow(app.hWnd);
        app.hWnd = nullptr;
    }
    if (app.fullScreen != 0)
        platformShowCursor(true);
    return true;
}
