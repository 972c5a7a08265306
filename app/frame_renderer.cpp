#include "app/frame_renderer.h"

#include "mirror/mirror_system.h"
#include "mirror/one_pass_renderer.h"

#include <cstdio>

struct FrameRenderer {
    OnePassRenderer* onePass = nullptr;
};

FrameRenderer* gFrameRenderer = nullptr;

FrameRenderer* createFrameRenderer(RendererChoice wanted)
{
    auto* renderer = new FrameRenderer;
    if (wanted == RendererChoice::OnePass) {
        renderer->onePass = createOnePassRenderer();
        if (renderer->onePass == nullptr)
            std::fprintf(stderr, "tamberlo: no shaders here; drawing in the fixed-function passes\n");
    }
    return renderer;
}

void destroyFrameRenderer(FrameRenderer* renderer)
{
    if (renderer == nullptr)
        return;
    destroyOnePassRenderer(renderer->onePass);
    delete renderer;
}

bool drawsInOnePass(const FrameRenderer* renderer, const MirrorSystem& ms)
{
    return renderer != nullptr && renderer->onePass != nullptr && onePassCanDraw(ms);
}

void drawKaleidoscope(FrameRenderer* renderer, MirrorSystem& ms, int flags)
{
    if (!drawsInOnePass(renderer, ms)) {
        ms.drawFrame(flags);
        return;
    }
    ms.advanceFrame(flags);
    drawOnePass(*renderer->onePass, ms);
}
