#include "app/render_frame.h"

#include "app/app_window.h"
#include "app/cpu_drawing.h"
#include "app/overlay_font.h"
#include "app/overlay_text.h"
#include "app/run_options.h"
#include "app/user_pictures.h"
#include "mirror/mirror_system.h"
#include "platform/frame_pixels.h"
#include "platform/window.h"
#include "snapshot/snapshot.h"
#include "text/frame_rate_readout.h"
#include "text/info_lines.h"
#include "text/snapshot_notice.h"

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
    // The readout is placed in pixels of the view, not in the 640 x 480 space, so the view's size
    // goes along and no overlay projection is pushed.
    drawPixelText(font, readout.x, readout.y, readout.text, ms.viewWidth, ms.viewHeight);
}

void drawSnapshotNotice(const OverlayFont* font, const MirrorSystem& ms, const char* text)
{
    const float width = measurePixelText(font, text, ms.viewWidth, ms.viewHeight);
    const NoticePlace place = noticePlace(width, ms.viewWidth, ms.viewHeight, font->pixelHeight);
    drawPixelText(font, place.x, place.y, text, ms.viewWidth, ms.viewHeight);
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
static void renderGlFrame(AppWindow& app, void (*present)(PlatformWindow*))
{
    drawPicture(app);
    for (; gPendingSnapshots > 0; --gPendingSnapshots)
        writeSnapshot(*app.ms);
    // Only now, so that no snapshot holds it.
    updateSnapshotNotice(gSnapshotNotice, app.ms->wallTime);
    const char* notice = shownNoticeText(gSnapshotNotice, app.ms->wallTime);
    if (notice != nullptr && gOverlayFont != nullptr)
        drawSnapshotNotice(gOverlayFont, *app.ms, notice);
    if (present != nullptr)
        present(app.hWnd);
}

namespace {

// A frame as one renderer makes it: drawn with its overlays, the pending
// snapshots read from it, then shown by present unless that is null.
struct FrameDrawer {
    void (*render)(AppWindow& app, void (*present)(PlatformWindow*));
    void (*present)(PlatformWindow* window);  // the renderer's own way to show a frame
};

constexpr FrameDrawer kGlDrawer{renderGlFrame, platformSwapBuffers};
constexpr FrameDrawer kCpuDrawer{renderCpuFrame, platformPresentPixels};

}  // namespace

// The one place the loop's frames ask which renderer the run chose.
static const FrameDrawer& frameDrawer(const AppWindow& app)
{
    return app.isCpuDrawn ? kCpuDrawer : kGlDrawer;
}

void renderFrame(AppWindow& app, void (*present)(PlatformWindow*))
{
    frameDrawer(app).render(app, present);
    platformSleep(app.ms->frameDelay);
}

void renderFrame(AppWindow& app)
{
    renderFrame(app, frameDrawer(app).present);
}

void renderUnshownFrame(AppWindow& app)
{
    frameDrawer(app).render(app, nullptr);
}
