// tamberlo-pass-costs: what each pass of a 1920 x 1080 frame costs on the
// GL at hand. The run is played as in tamberlo-bench; at every step the
// same moment is drawn a piece at a time: the clear alone, the gradient,
// the whole designed backdrop (gradient, two cloud layers, logo) and the
// designed frame. Each piece is presented and finished, and its CPU (all
// threads) is taken; a piece's cost is its difference from the one before.
#include "bench/bench_scene.h"
#include "mirror/mirror_system.h"
#include "platform/offscreen_gl.h"
#include "scene/gradient.h"
#include "scene/pattern_scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

enum Piece { kClear, kGradient, kBackdrop, kReference, kNbrPieces };
const char* const kNames[kNbrPieces] = {"clear", "clear + gradient", "designed backdrop", "designed frame"};

void startPicture()
{
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

void draw(Piece piece, MirrorSystem& ms)
{
    switch (piece) {
    case kClear:
        startPicture();
        break;
    case kGradient:
        startPicture();
        drawGradient(ms.curTime, ms.viewWidth, ms.viewHeight);
        break;
    case kBackdrop:
        drawBackdropFrame(ms);
        return;  // presented already
    case kReference:
        ms.drawPicture();
        break;
    default:
        break;
    }
    presentOffscreen();
}

}  // namespace

int main(int argc, char** argv)
{
    int frames = 48;
    std::vector<FrameSetup> setups;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reflections") == 0 && i + 1 < argc)
            setups.push_back({false, std::atoi(argv[++i])});
        else if (std::strcmp(argv[i], "--fly-through") == 0)
            setups.push_back({true, 0});
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: tamberlo-pass-costs [--reflections N | --fly-through]... [--frames K]\n");
            return 2;
        }
    }
    if (setups.empty())
        setups = {{false, 4}, {false, 24}, {false, 94}, {true, 0}};
    OffscreenGL* gl = createOffscreenGL(kBenchWidth, kBenchHeight);
    if (gl == nullptr)
        return 1;
    useSteppedClock();
    const char* threads = std::getenv("LP_NUM_THREADS");
    for (const FrameSetup& setup : setups) {
        MirrorSystem* ms = makeBenchMirrorSystem(setup);
        std::vector<double> cpu[kNbrPieces];
        for (int f = 0; f < frames; ++f) {
            stepClock(kFrameStepMs);
            holdReflections(*ms, setup);
            ms->advanceFrame(kDrawMirrored);
            for (int p = 0; p < kNbrPieces; ++p) {
                const double c0 = cpuSeconds();
                draw(static_cast<Piece>(p), *ms);
                cpu[p].push_back((cpuSeconds() - c0) * 1e3);
            }
        }
        double m[kNbrPieces];
        for (int p = 0; p < kNbrPieces; ++p)
            m[p] = upperMedian(cpu[p]);
        char name[32];
        if (setup.isFlyThrough)
            std::snprintf(name, sizeof name, "fly-through");
        else
            std::snprintf(name, sizeof name, "%d reflections", setup.reflections);
        std::printf("RESULT passes %s (%s llvmpipe threads), CPU ms a frame: designed %.1f = clear %.1f + gradient %.1f"
                    " + clouds and logo %.1f + sprites %.1f\n",
                    name, threads != nullptr ? threads : "default", m[kReference], m[kClear], m[kGradient] - m[kClear],
                    m[kBackdrop] - m[kGradient], m[kReference] - m[kBackdrop]);
        for (int p = 0; p < kNbrPieces; ++p)
            std::printf("  %-22s %7.2f ms CPU (median of %d)\n", kNames[p], m[p], frames);
        delete ms;
    }
    destroyOffscreenGL(gl);
    return 0;
}
