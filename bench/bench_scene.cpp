#include "bench/bench_scene.h"

#include "app/frame_clock.h"
#include "app/overlay_font.h"
#include "app/render_frame.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <ctime>

static std::int64_t nowMs = 0;

static std::int64_t steppedCounter() { return nowMs; }
static std::int64_t steppedFrequency() { return 1000; }
static std::time_t fixedCalendar() { return 77; }

void useSteppedClock()
{
    setClockSource({steppedCounter, steppedFrequency});
    setCalendarSource(fixedCalendar);
}

void stepClock(std::int64_t milliseconds)
{
    nowMs += milliseconds;
}

static void setDisplay(bool flyThrough)
{
    resetDisplayMode();
    isFlyThrough = flyThrough;
    isAutoSwitch = false;
}

void holdReflections(MirrorSystem& ms, const FrameSetup& setup)
{
    if (setup.isFlyThrough || setup.reflections <= 0)
        return;
    ms.isAnimating = false;
    ms.nextAngle = static_cast<float>(360.0 / setup.reflections);
}

MirrorSystem* makeBenchMirrorSystem(const FrameSetup& setup)
{
    setDisplay(setup.isFlyThrough);
    auto* ms = new MirrorSystem(kBenchWidth, kBenchHeight);
    // Seventeen seconds of the run, undrawn: every sprite has re-spawned and
    // the drift is under way.
    for (int i = 0; i < 17 * 24; ++i) {
        stepClock(kFrameStepMs);
        holdReflections(*ms, setup);
        updateClock(*ms);
        ms->scene->updateSprites();
        ms->advanceAnimation();
        ms->setAngle(ms->nextAngle);
    }
    // A second of it drawn: Mesa compiles its shaders on the first frames.
    for (int i = 0; i < 24; ++i) {
        stepClock(kFrameStepMs);
        drawMeasuredFrame(*ms, setup);
        drawBackdropFrame(*ms);
    }
    return ms;
}

void presentOffscreen()
{
    eglSwapBuffers(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW));
    // The swap of a pbuffer waits for nothing; the frame is done when the
    // rasteriser threads are.
    glFinish();
}

void drawMeasuredFrame(MirrorSystem& ms, const FrameSetup& setup)
{
    holdReflections(ms, setup);
    ms.drawFrame(kDrawMirrored);
    if (setup.isInfoShown) {
        // Built once, as a window pass builds it once.
        static OverlayFont* font = new OverlayFont("Comic Sans MS", 12, 400);
        drawInfoOverlay(font, ms);
    }
    presentOffscreen();
}

void drawBackdropFrame(MirrorSystem& ms)
{
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glPushMatrix();
    ms.scene->drawBackdrop();
    ms.scene->endDraw();
    glPopMatrix();
    glFlush();
    presentOffscreen();
}
