#include "app/render_frame.h"

#include "app/app_window.h"
#include "app/cpu_drawing.h"
#include "app/frame_rate_readout.h"
#include "app/overlay_font.h"
#include "app/overlay_text.h"
#include "app/run_options.h"
#include "app/user_pictures.h"
#include "mirror/mirror_system.h"
#include "platform/window.h"
#include "snapshot/snapshot.h"

#include <cstdio>

int formatInfoLines(const MirrorSystem& ms, const char* pictureName, InfoLine (&lines)[kMaxInfoLines])
{
    for (int i = 0; i < kMaxInfoLines; ++i) {
        lines[i].x = 50.0f;
        lines[i].y = 80.0f + 20.0f * static_cast<float>(i);
    }
    std::snprintf(lines[0].text, sizeof lines[0].text, "nbrReflections %5.2f", static_cast<double>(ms.nbrReflections));
    std::snprintf(lines[1].text, sizeof lines[1].text, "ms->nbrRef %d", ms.nbrRef);
    std::snprintf(lines[2].text, sizeof lines[2].text, "ms->angle %5.2f", static_cast<double>(ms.angle));
    std::snprintf(lines[3].text, sizeof lines[3].text, "ms->isPartial %d", static_cast<int>(ms.isPartial));
    if (pictureName == nullptr)
        return kNbrInfoLines;
    std::snprintf(lines[4].text, sizeof lines[4].text, "picture %s", pictureName);
    // The overlay's glyphs are ASCII's: other bytes of a name show as '?'.
    for (char* c = lines[4].text; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < 32 || static_cast<unsigned char>(*c) > 126)
            *c = '?';
    return kMaxInfoLines;
}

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
