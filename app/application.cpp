#include "app/application.h"

#include "app/app_window.h"
#include "app/cpu_drawing.h"
#include "app/frame_renderer.h"
#include "app/gl_window.h"
#include "app/overlay_font.h"
#include "app/render_frame.h"
#include "app/run_options.h"
#include "app/user_pictures.h"
#include "app/window_proc.h"
#include "mirror/mirror_system.h"
#include "platform/window.h"
#include "snapshot/snapshot.h"
#include "snapshot/snapshot_outcome.h"
#include "text/overlay_face.h"

#include <random>

AppWindow* gAppWindow = nullptr;
int gRunning = 0;
int gFullScreen = 0;
bool gShowInfo = false;
OverlayFont* gOverlayFont = nullptr;
int gPendingSnapshots = 0;
SnapshotNotice gSnapshotNotice;

void resetShellFlags()
{
    gShowInfo = false;
    gPendingSnapshots = 0;
    gSnapshotNotice = SnapshotNotice{};
    SnapshotOutcome earlier;
    takeSnapshotOutcome(earlier);
}

static void pumpMessages(AppWindow& app)
{
    // Waiting messages go first and a frame is drawn when none is left, so input is handled
    // between frames. With nothing to draw the loop sleeps in platformWaitMessage instead of
    // spinning.
    for (;;) {
        PlatformMessage message;
        if (platformPeekMessage(app.hWnd, &message)) {
            if (message.message == WM_QUIT)
                break;
            windowProc(app.hWnd, message.message, message.wParam, message.lParam);
        } else if (app.active != 0) {
            renderFrame(app);
        } else if (gPendingSnapshots > 0) {
            // Minimised, nothing is shown: the frame is drawn for them alone.
            renderUnshownFrame(app);
        } else {
            platformWaitMessage();
        }
    }
    // P pressed just before Esc, the close or F1 still gets this window's picture.
    if (gPendingSnapshots > 0)
        renderUnshownFrame(app);
}

// Without it the designed passes draw, or fail as they always have.
static bool chooseCpuDrawing()
{
    return chooseRenderer(gRunOptions.renderer) == RendererKind::Cpu && startCpuDrawing();
}

// The pictures the command line names, for the renderer that draws them.
static void startRunPictures(bool isCpuDrawn)
{
    gUserPictures = startUserPictures(gRunOptions.imagesPath, gRunOptions.imageSeconds, std::random_device{}(),
                                      isCpuDrawn);
}

// The pass's window. Where auto's GL, found by asking, cannot be had for the
// window itself, the CPU draws it and every later one.
static bool createPassWindow(AppWindow& app)
{
    if (createGLWindow(app))
        return true;
    if (app.isCpuDrawn)
        return false;
    if (gRunOptions.renderer != RendererChoice::Auto) {
        sayHowToDrawWithoutGl();
        return false;
    }
    if (!startCpuDrawing())
        return false;
    sayDrawingOnTheCpuInstead();
    app.isCpuDrawn = true;
    if (gUserPictures != nullptr) {
        // Made for the GL's textures: made again for the CPU.
        stopUserPictures(gUserPictures);
        startRunPictures(true);
    }
    return createGLWindow(app);
}

// One window with its kaleidoscope, from creation to destruction; false when
// the window cannot be created.
static bool runPass(AppWindow& app)
{
    app.fullScreen = gFullScreen;
    if (!createPassWindow(app)) {
        platformMessageBox("Error Creating OpenGL Window", "Error");
        return false;
    }
    const bool withGl = !app.isCpuDrawn;
    if (app.fullScreen == 1)
        app.ms = new MirrorSystem(app.width, app.height, withGl);
    else
        app.ms = new MirrorSystem(app.width - kFrameWidthLoss, app.height - kFrameHeightLoss, withGl);
    applyRunOptions(*app.ms, gRunOptions);
    if (gUserPictures != nullptr)
        userPicturesInNewWindow(*gUserPictures);
    if (withGl)
        gOverlayFont = new OverlayFont(kOverlayFaceName, kOverlayPointSize, kOverlayWeight);
    pumpMessages(app);
    delete gOverlayFont;
    gOverlayFont = nullptr;
    delete app.ms;
    app.ms = nullptr;
    destroyGLWindow(app);
    return true;
}

int runApplication()
{
    static AppWindowClass windowClass;
    static AppWindow app;
    gAppWindow = &app;
    windowClass.className = "OpenGL";
    app.windowClass = &windowClass;
    app.title = "Tamberlo";
    app.bitsPerPixel = 32;
    app.fullScreen = 1;
    if (!registerWindowClass(windowClass)) {
        platformMessageBox("Error Registering Window Class!", "Error");
        return -1;
    }
    platformDesktopSize(&app.width, &app.height);
    app.isCpuDrawn = chooseCpuDrawing();
    // The desktop program shows the user's pictures only when asked.
    if (!gRunOptions.imagesPath.empty())
        startRunPictures(app.isCpuDrawn);
    gRunning = 1;
    gFullScreen = app.fullScreen;
    while (gRunning != 0) {
        if (!runPass(app))
            gRunning = 0;
    }
    unregisterWindowClass(windowClass);
    stopUserPictures(gUserPictures);
    gUserPictures = nullptr;
    stopCpuDrawing();
    finishSnapshots();
    return 0;
}
