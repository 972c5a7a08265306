#include "app/saver_mode.h"

#include "app/app_window.h"
#include "app/cpu_drawing.h"
#include "app/frame_renderer.h"
#include "app/gl_window.h"
#include "app/overlay_font.h"
#include "app/render_frame.h"
#include "app/run_options.h"
#include "app/saver_image_settings.h"
#include "app/user_pictures.h"
#include "app/window_proc.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "platform/saver_window.h"
#include "platform/stop_signals.h"
#include "platform/window.h"
#include "text/overlay_face.h"

#include <random>
#include <string>

// --images, or else, unless --no-images, the folder XScreenSaver's own
// settings choose for its image-using display modes.
static std::string saverPicturePath()
{
    if (!gRunOptions.imagesPath.empty())
        return gRunOptions.imagesPath;
    return gRunOptions.refusesImages ? std::string() : userChosenImageFolder();
}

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
    return runSaverModeIn(platformAdoptWindow, windowId);
}

int runSaverModeIn(TakeSaverWindow take, unsigned long windowId)
{
    platformCatchStopSignals();
    if (!platformStartSaverVideo())
        return 1;
    static AppWindow app;
    gAppWindow = &app;
    if (windowId == 0)
        windowId = platformRootWindowId();
    int width = 0, height = 0;
    // Decided before the window is taken: one shown without GL never has a context.
    bool isCpu = chooseRenderer(gRunOptions.renderer) == RendererKind::Cpu;
    app.hWnd = take(windowId, &app, &width, &height, !isCpu);
    if (app.hWnd != nullptr && !isCpu) {
        app.hRC = platformCreateContext(app.hWnd);
        if (app.hRC != nullptr && !platformMakeCurrent(app.hWnd, app.hRC)) {
            platformDeleteContext(app.hRC);
            app.hRC = nullptr;
        }
        if (app.hRC == nullptr && gRunOptions.renderer == RendererChoice::Auto) {
            // GL on the display, but none for this window (its visual has
            // none): taken afresh, to be shown without GL.
            platformDestroyWindow(app.hWnd);
            sayDrawingOnTheCpuInstead();
            isCpu = true;
            app.hWnd = take(windowId, &app, &width, &height, false);
        } else if (app.hRC == nullptr && app.hWnd != nullptr) {
            sayHowToDrawWithoutGl();
        }
    }
    if (app.hWnd != nullptr && isCpu)
        app.isCpuDrawn = startCpuDrawing();
    int code = 1;
    if (app.hRC != nullptr || app.isCpuDrawn) {
        // One instance on each monitor, all started together: each its own run.
        setRunMark(windowId);
        app.ms = new MirrorSystem(width, height, !app.isCpuDrawn);
        applyRunOptions(*app.ms, gRunOptions);
        // Only the frame rate is ever shown here.
        if (gRunOptions.showFps && !app.isCpuDrawn)
            gOverlayFont = new OverlayFont(kOverlayFaceName, kOverlayPointSize, kOverlayWeight);
        app.active = 1;
        const std::string picturePath = saverPicturePath();
        if (!picturePath.empty())
            gUserPictures =
                startUserPictures(picturePath, gRunOptions.imageSeconds, std::random_device{}(), app.isCpuDrawn);
        pumpSaverMessages(app);
        stopUserPictures(gUserPictures);
        gUserPictures = nullptr;
        delete gOverlayFont;
        gOverlayFont = nullptr;
        delete app.ms;
        app.ms = nullptr;
        code = 0;
    }
    destroyGLWindow(app);
    gAppWindow = nullptr;
    stopCpuDrawing();
    platformStopVideo();
    return code;
}
