#include "app/saver_mode.h"

#include "app/app_window.h"
#include "app/cpu_drawing.h"
#include "app/frame_renderer.h"
#include "app/overlay_font.h"
#include "app/render_frame.h"
#include "app/run_options.h"
#include "app/window_proc.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "platform/saver_window.h"
#include "platform/stop_signals.h"
#include "platform/window.h"

#include <GL/gl.h>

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

// The window's own GL answers whether it is a software one; if the CPU is
// to draw, the window is let go with its context and taken again without
// GL, as a window shown through its framebuffer may never have had one.
static void takeAgainForTheCpu(AppWindow& app, unsigned long windowId, int* width, int* height)
{
    const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (pickRenderer(RendererChoice::Auto, glRenderer) != RendererKind::Cpu || !startCpuDrawing())
        return;
    platformMakeCurrent(app.hWnd, nullptr);
    platformDeleteContext(app.hRC);
    app.hRC = nullptr;
    platformDestroyWindow(app.hWnd);
    app.hWnd = platformAdoptWindow(windowId, &app, width, height, false);
    app.isCpuDrawn = app.hWnd != nullptr;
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
    const bool withGl = gRunOptions.renderer != RendererChoice::Cpu;
    app.hWnd = platformAdoptWindow(windowId, &app, &width, &height, withGl);
    if (app.hWnd != nullptr && withGl) {
        app.hRC = platformCreateContext(app.hWnd);
        if (app.hRC != nullptr && !platformMakeCurrent(app.hWnd, app.hRC)) {
            platformDeleteContext(app.hRC);
            app.hRC = nullptr;
        }
        if (app.hRC != nullptr && gRunOptions.renderer == RendererChoice::Auto)
            takeAgainForTheCpu(app, windowId, &width, &height);
    } else if (app.hWnd != nullptr) {
        app.isCpuDrawn = startCpuDrawing();
    }
    int code = 1;
    if (app.hRC != nullptr || app.isCpuDrawn) {
        // One instance on each monitor, all started together: each its own run.
        setRunMark(windowId);
        app.ms = new MirrorSystem(width, height, !app.isCpuDrawn);
        applyRunOptions(*app.ms, gRunOptions);
        // Only the frame rate is ever shown here.
        if (gRunOptions.showFps && !app.isCpuDrawn)
            gOverlayFont = new OverlayFont("Comic Sans MS", 12, 400);
        app.active = 1;
        pumpSaverMessages(app);
        delete gOverlayFont;
        gOverlayFont = nullptr;
        delete app.ms;
        app.ms = nullptr;
        code = 0;
    }
    if (app.hRC != nullptr) {
        platformMakeCurrent(app.hWnd, nullptr);
        platformDeleteContext(app.hRC);
        app.hRC = nullptr;
    }
    platformDestroyWindow(app.hWnd);
    app.hWnd = nullptr;
    gAppWindow = nullptr;
    stopCpuDrawing();
    platformStopVideo();
    return code;
}
