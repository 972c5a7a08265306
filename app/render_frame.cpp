#include "app/render_frame.h"

#include "app/app_window.h"
#include "app/frame_renderer.h"
#include "app/overlay_text.h"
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

void renderFrame(AppWindow& app)
{
    MirrorSystem& ms = *app.ms;
    drawKaleidoscope(gFrameRenderer, ms, kDrawMirrored);
    if (gShowInfo)
        drawInfoOverlay(gOverlayFont, ms);
    // After a swap the back buffer is undefined on many drivers: save the
    // frame the user is about to see, before it is presented.
    for (; gPendingSnapshots > 0; --gPendingSnapshots)
        writeSnapshot(ms);
    platformSwapBuffers(app.hWnd);
    platformSleep(ms.frameDelay);
}
