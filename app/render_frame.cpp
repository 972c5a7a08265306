#include "app/render_frame.h"

#include "app/app_window.h"
#include "app/frame_rate_readout.h"
#include "app/overlay_font.h"
#include "app/overlay_text.h"
#include "app/run_options.h"
#include "mirror/mirror_system.h"
#include "platform/window.h"
#include "snapshot/snapshot.h"

void drawInfoOverlay(const OverlayFont* font, const MirrorSystem& ms)
{
    pushOverlayProjection();
    drawText(font, 50.0f, 80.0f, "nbrReflections %5.2f", static_cast<double>(ms.nbrReflections));
    drawText(font, 50.0f, 100.0f, "ms->nbrRef %d", ms.nbrRef);
    drawText(font, 50.0f, 120.0f, "ms->angle %5.2f", static_cast<double>(ms.angle));
    drawText(font, 50.0f, 140.0f, "ms->isPartial %d", static_cast<int>(ms.isPartial));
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
    drawPicture(app);
    takePendingSnapshots(*app.ms);
}
