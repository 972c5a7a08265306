/*
 * Draws the run's frames on the CPU straight into the window's pixels, then puts text over them
 * and writes the snapshots in a fixed order. The renderer and glyphs live from startCpuDrawing to
 * stopCpuDrawing, and renderCpuFrame uses them in between. Without a renderer there is no frame,
 * while missing glyphs cost only the text.
 */
#include "app/cpu_drawing.h"

#include "app/app_window.h"
#include "app/render_frame.h"
#include "app/run_options.h"
#include "app/user_pictures.h"
#include "cpu/cpu_renderer.h"
#include "mirror/mirror_system.h"
#include "platform/frame_pixels.h"
#include "platform/overlay_glyphs.h"
#include "platform/window.h"
#include "snapshot/snapshot.h"
#include "text/frame_rate_readout.h"
#include "text/info_lines.h"
#include "text/overlay_face.h"
#include "text/snapshot_notice.h"

#include <new>

static CpuRenderer* gCpuRenderer = nullptr;
static OverlayGlyphs* gOverlayGlyphs = nullptr;
// Means something only while gOverlayGlyphs is set; stopCpuDrawing leaves it as it was.
static int gGlyphPixelHeight = 0;

bool startCpuDrawing()
{
    // A repeated call succeeds and keeps the renderer already made.
    if (gCpuRenderer != nullptr)
        return true;
    gCpuRenderer = createCpuRenderer(0);
    if (gCpuRenderer == nullptr)
        return false;
    // The overlay's font as the GL display lists have it; without a usable
    // font the glyphs stay undefined and the overlay shows nothing.
    gOverlayGlyphs = new (std::nothrow) OverlayGlyphs;
    // A failed allocation does not fail the start: the pointer stays null and frames go without
    // text.
    if (gOverlayGlyphs != nullptr)
        rasteriseOverlayGlyphs(kOverlayFaceName, kOverlayPointSize, kOverlayWeight, platformVerticalDpi(), *gOverlayGlyphs);
    gGlyphPixelHeight = fontPixelHeight(kOverlayPointSize, platformVerticalDpi());
    return true;
}

void stopCpuDrawing()
{
    // Runs at the end of a run drawn with GL too, when both pointers are null. Clearing them lets
    // a later start make new ones.
    destroyCpuRenderer(gCpuRenderer);
    gCpuRenderer = nullptr;
    delete gOverlayGlyphs;
    gOverlayGlyphs = nullptr;
}

// Black a pixel down and right under white, as the GL bitmaps draw it.
static void drawShadowedText(const OverlayGlyphs& glyphs, CpuFrame& frame, int x, int y, const char* text)
{
    // The white must come second to cover the shadow where they overlap: text at 10, 20 has its
    // black at 11, 21.
    drawCpuPixelText(glyphs, frame, x + 1, y + 1, text, 0xFF000000u);
    drawCpuPixelText(glyphs, frame, x, y, text, 0xFFFFFFFFu);
}

void drawCpuOverlays(const OverlayGlyphs& glyphs, int glyphPixelHeight, const MirrorSystem& ms, bool showsInfo,
                     bool showsFps, CpuFrame& frame)
{
    if (showsInfo) {
        InfoLine lines[kMaxInfoLines];
        // Only the first count entries of lines are filled, so the loop stops there.
        const int count = formatInfoLines(ms, overlayPictureName(), lines);
        for (int i = 0; i < count; ++i)
            drawCpuText(glyphs, frame, lines[i].x, lines[i].y, lines[i].text);
    }
    if (showsFps) {
        const FrameRateReadout readout = frameRateReadout(ms, glyphPixelHeight);
        drawShadowedText(glyphs, frame, readout.x, readout.y, readout.text);
    }
}

void drawCpuNotice(const OverlayGlyphs& glyphs, int glyphPixelHeight, const MirrorSystem& ms, const char* text,
                   CpuFrame& frame)
{
    if (text == nullptr)
        return;
    const NoticePlace place =
        noticePlace(overlayTextWidth(glyphs, text), ms.viewWidth, ms.viewHeight, glyphPixelHeight);
    drawShadowedText(glyphs, frame, place.x, place.y, text);
}

void renderCpuFrame(AppWindow& app, void (*present)(PlatformWindow*))
{
    MirrorSystem& ms = *app.ms;
    if (gUserPictures != nullptr && gCpuRenderer != nullptr)
        stepUserPictures(*gUserPictures, ms, gCpuRenderer);
    ms.advanceFrame(kDrawMirrored);
    PlatformPixels pixels;
    // Requests left pending here would keep pumpMessages from reaching its wait while the window
    // is inactive.
    if (gCpuRenderer == nullptr || !platformFramePixels(app.hWnd, ms.viewWidth, ms.viewHeight, &pixels)) {
        // No frame to take them from; the window layer has said why.
        gPendingSnapshots = 0;
        return;
    }
    // A view of the window's own pixels, not a copy.
    CpuFrame frame{pixels.pixels, pixels.width, pixels.height, pixels.stride};
    drawCpuFrame(*gCpuRenderer, ms, frame);
    if (gOverlayGlyphs != nullptr)
        drawCpuOverlays(*gOverlayGlyphs, gGlyphPixelHeight, ms, gShowInfo, gRunOptions.showFps, frame);
    // Each request writes the same pixels, overlay included, and the count ends at 0.
    for (; gPendingSnapshots > 0; --gPendingSnapshots)
        writeSnapshot(ms, frame.pixels, frame.stride);
    // Only now, so that no snapshot holds it.
    updateSnapshotNotice(gSnapshotNotice, ms.wallTime);
    // Timed by wallTime because the clock scales curTime by its speed, which would stretch or
    // shorten the notice.
    if (gOverlayGlyphs != nullptr)
        drawCpuNotice(*gOverlayGlyphs, gGlyphPixelHeight, ms, shownNoticeText(gSnapshotNotice, ms.wallTime), frame);
    if (present != nullptr)
        present(app.hWnd);
}
