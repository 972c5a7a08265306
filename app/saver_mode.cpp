#include "app/saver_mode.h"

#include "app/app_window.h"
#include "app/overlay_font.h"
#include "app/render_frame.h"
#include "app/run_options.h"
#include "app/window_proc.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "platform/saver_window.h"
#include "platform/stop_signals.h"
#include "platform/window.h"

// Frames until told to stop; only the window's size and its end matter.
static void pumpSaverMessages(AppWindow& app)
{
    while (!platformStopRequested()) {
        PlatformMessage message;
        if (!platformPeekMessage(app.hWnd, &message)) {
            renderFrame(app);
        } else if (message.message == WM_QUIT || message.message == WM_CLOSE) {
            return;
        } else if (message.message == WM_SIZE) {
            reshapeMirror(static_cast<int>(message.lParam & 0xFFFF),
                          static_cast<int>((message.lParam >> 16) & 0xFFFF));
        }
    }
}

int runSaverMode(unsigned long windowId)
{
    platformCatchStopSignals();
    if (!platformStartSaverVideo())
        return 1;
    static AppWindow app;
    gAppWindow = &app;
    if (windowId == 0)
        windowId = platformRootWindowId();
    int width = 0, height = 0;
    app.hWnd = platformAdoptWindow(windowId, &app, &width, &height);
    if (app.hWnd != nullptr) {
        app.hRC = platformCreateContext(app.hWnd);
        if (app.hRC != nullptr && !platformMakeCurrent(app.hWnd, app.hRC)) {
            platformDeleteContext(app.hRC);
            app.hRC = nullptr;
        }
    }
    int code = 1;
    if (app.hRC != nullptr) {
        // One instance on each monitor, all started together: each its own run.
        setRunMark(windowId);
        app.ms = new MirrorSystem(width, height);
        applyRunOptions(*app.ms, gRunOptions);
        // Only the frame rate is ever shown here.
        if (gRunOptions.showFps)
            gOverlayFont = new OverlayFont("Comic Sans MS", 12, 400);
        app.active = 1;
        pumpSaverMessages(app);
        delete gOverlayFont;
        gOverlayFont = nullptr;
        delete app.ms;
        app.ms = nullptr;
        platformMakeCurrent(app.hWnd, nullptr);
        platformDeleteContext(app.hRC);
        app.hRC = nullptr;
        code = 0;
    }
    platformDestroyWindow(app.hWnd);
    app.hWnd = nullptr;
    gAppWindow = nullptr;
    platformStopVideo();
    return code;
}
