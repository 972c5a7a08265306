#include "app/render_frame.h"

#include "app/app_window.h"
#include "app/cpu_drawing.h"
#include "app/overlay_font.h"
#include "app/overlay_text.h"
#include "app/run_options.h"
#include "app/user_pictures.h"
#include "mirror/mirror_system.h"
#include "platform/window.h"
#include "snapshot/snapshot.h"
#include "text/frame_rate_readout.h"
#include "text/info_lines.h"

const char* overlayPictureName()
{
    return gUserPictures != nullptr ? shownPictureName(*gUserPictures) : nullptr;
}

void drawInfoOverlay(const OverlayFont* font, const MirrorSystem& ms)
{
    InfoLine lines[kMaxInfoLines];
    const int count = formatInfoLines(ms, overlayPictureName(), lines);
    pushOverlayProjection();
    for (int i = 0; i < count; ++i)
        drawText(font, lines[i].x, lines[i].y, "%s", lines[i].text);
    popOverlayProjection();
}

void drawFrameRate(const OverlayFont* font, const MirrorSystem& ms)
{
    const FrameRateReadout readout = frameRateReadout(ms, font->pixelHeight);
    drawPixelText(font, readout.x, readout.y, readout.text, ms.viewWidth, ms.viewHeight);
}

// The picture of the next frame, in the back buffer.
static void drawPicture(AppWindow& app)
{
    if (gUserPictures != nullptr)
        stepUserPictures(*gUserPictures, *app.ms, nullptr);
    app.ms->drawFrame(kDrawMirrored);
    if (gShowInfo)
        drawInfoOverlay(gOverlayFont, *app.ms);
    if (gRunOptions.showFps && gOverlayFont != nullptr)
        drawFrameRate(gOverlayFont, *app.ms);
}

// After a swap the back buffer is undefined on many drivers: the frame is
// read for the snapshots before it is presented, and saved elsewhere.
static void takePendingSnapshots(const MirrorSystem& ms)
{
    for (; gPendingSnapshots > 0; --gPendingSnapshots)
        writeSnapshot(ms);
}

void renderFrame(AppWindow& app, void (*present)(PlatformWindow*))
{
    if (app.isCpuDrawn) {
        renderCpuFrame(app, true);
        platformSleep(app.ms->frameDelay);
        return;
    }
    drawPicture(app);
    takePendingSnapshots(*app.ms);
    present(app.hWnd);
    platformSleep(app.ms->frameDelay);
}

void renderFrame(AppWindow& app)
{
    renderFrame(app, platformSwapBuffers);
}

void renderUnshownFrame(AppWindow& app)
{
    if (app.isCpuDrawn) {
        renderCpuFrame(app, false);
        return;
    }
    drawPicture(app);
    takePendingSnapshots(*app.ms);
}
