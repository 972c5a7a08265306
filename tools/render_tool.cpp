// tamberlo-render: the kaleidoscope as the program would show it at a given
// moment of a run, written to a PNG. No window: Mesa's software GL renders
// offscreen, and a stepped clock plays the run from its start, frame by
// frame, so the drift, the mode switch and the glides happen as they would.
#include "app/frame_clock.h"
#include "app/frame_renderer.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "platform/offscreen_gl.h"
#include "tools/png_file.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

static std::int64_t nowMs = 0;
static std::time_t runSeed = 0;

static std::int64_t steppedCounter() { return nowMs; }
static std::int64_t steppedFrequency() { return 1000; }
static std::time_t chosenCalendar() { return runSeed; }

static int usage()
{
    std::fprintf(stderr,
                 "usage: tamberlo-render [--time SECONDS] [--seed 0-255] [--size WxH] [--fps N] "
                 "[--renderer reference|onepass] OUT.png\n"
                 "  renders the frame the run shows SECONDS after its start (default 30),\n"
                 "  at WxH pixels (default 960x540), playing the run at N frames a second\n"
                 "  (default 24), drawn by the designed passes as the program draws (default)\n"
                 "  or in one shader pass where the GL has shaders\n");
    return 2;
}

int main(int argc, char** argv)
{
    double seconds = 30.0;
    int width = 960, height = 540, fps = 24;
    const char* out = nullptr;
    RendererChoice renderer = kProgramRenderer;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--time") == 0 && hasValue)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--seed") == 0 && hasValue)
            runSeed = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--size") == 0 && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2)
                return usage();
        } else if (std::strcmp(argv[i], "--fps") == 0 && hasValue)
            fps = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--renderer") == 0 && hasValue) {
            const char* name = argv[++i];
            if (std::strcmp(name, "onepass") == 0)
                renderer = RendererChoice::OnePass;
            else if (std::strcmp(name, "reference") == 0)
                renderer = RendererChoice::Reference;
            else
                return usage();
        } else if (argv[i][0] != '-' && out == nullptr)
            out = argv[i];
        else
            return usage();
    }
    if (out == nullptr || seconds < 0.0 || width < 1 || height < 1 || width > 8192 ||
        height > 8192 || fps < 1)
        return usage();

    OffscreenGL* gl = createOffscreenGL(width, height);
    if (gl == nullptr)
        return 1;
    setClockSource({steppedCounter, steppedFrequency});
    setCalendarSource(chosenCalendar);

    auto* ms = new MirrorSystem(width, height);
    FrameRenderer* frameRenderer = createFrameRenderer(renderer);
    const std::int64_t endMs = static_cast<std::int64_t>(seconds * 1000.0 + 0.5);
    for (std::int64_t frame = 1;; ++frame) {
        nowMs = frame * 1000 / fps;
        if (nowMs > endMs)
            nowMs = endMs;
        drawKaleidoscope(frameRenderer, *ms, kDrawMirrored);
        if (nowMs == endMs)
            break;
    }

    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; PNG wants the top first.
    std::vector<unsigned char> image(rows.size());
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(&image[y * stride], &rows[(height - 1 - y) * stride], stride);

    std::printf("%s: %.3f s, seed %ld, %s, %.2f reflections, %s\n", out, ms->curTime,
                static_cast<long>(runSeed), ms->isMirrored ? "mirrored" : "fly-through",
                static_cast<double>(ms->nbrReflections),
                drawsInOnePass(frameRenderer, *ms) ? "one pass" : "reference passes");
    destroyFrameRenderer(frameRenderer);
    delete ms;
    destroyOffscreenGL(gl);
    return writePngFile(out, image.data(), width, height) ? 0 : 1;
}
