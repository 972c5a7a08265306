#include "app/cpu_drawing.h"

#include "app/app_window.h"
#include "app/overlay_glyphs.h"
#include "app/render_frame.h"
#include "cpu/cpu_renderer.h"
#include "mirror/mirror_system.h"
#include "platform/frame_pixels.h"
#include "platform/window.h"
#include "snapshot/snapshot.h"

#include <new>

static CpuRenderer* gCpuRenderer = nullptr;
static OverlayGlyphs* gOverlayGlyphs = nullptr;

bool startCpuDrawing()
{
    if (gCpuRenderer != nullptr)
        return true;
    gCpuRenderer = createCpuRenderer(0);
    if (gCpuRenderer == nullptr)
        return false;
    // The overlay's font as the GL display lists have it; without a usable
    // font the glyphs stay undefined and the overlay shows nothing.
    gOverlayGlyphs = new (std::nothrow) OverlayGlyphs;
    if (gOverlayGlyphs != nullptr)
        rasteriseOverlayGlyphs("Comic Sans MS", 12, 400, platformVerticalDpi(), *gOverlayGlyphs);
    return true;
}

void stopCpuDrawing()
{
    destroyCpuRenderer(gCpuRenderer);
    gCpuRenderer = nullptr;
    delete gOverlayGlyphs;
    gOverlayGlyphs = nullptr;
}

void renderCpuFrame(AppWindow& app, bool isShown)
{
    MirrorSystem& ms = *app.ms;
    ms.advanceFrame(kDrawMirrored);
    PlatformPixels pixels;
    if (gCpuRenderer == nullptr || !platformFramePixels(app.hWnd, ms.viewWidth, ms.viewHeight, &pixels)) {
        // No frame to take them from; the window layer has said why.
        gPendingSnapshots = 0;
        return;
    }
    CpuFrame frame{pixels.pixels, pixels.width, pixels.height, pixels.stride};
    drawCpuFrame(*gCpuRenderer, ms, frame);
    if (gShowInfo && gOverlayGlyphs != nullptr) {
        InfoLine lines[kNbrInfoLines];
        formatInfoLines(ms, lines);
        for (const InfoLine& line : lines)
            drawCpuText(*gOverlayGlyphs, frame, line.x, line.y, line.text);
    }
    for (; gPendingSnapshots > 0; --gPendingSnapshots)
        writeSnapshot(ms, frame.pixels, frame.stride);
    if (isShown)
        platformPresentPixels(app.hWnd);
}
