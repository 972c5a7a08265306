#include "app/frame_renderer.h"

#include "mirror/mirror_system.h"
#include "mirror/one_pass_renderer.h"

#include <cstdio>

struct FrameRenderer {
    OnePassRenderer* onePass;  // never null
};

FrameRenderer* gFrameRenderer = nullptr;

FrameRenderer* createFrameRenderer(RendererChoice wanted)
{
    // The designed passes need nothing made: null draws them.
    if (wanted != RendererChoice::OnePass)
        return nullptr;
    OnePassRenderer* onePass = createOnePassRenderer();
    if (onePass == nullptr) {
        std::fprintf(stderr, "tamberlo: no shaders here; drawing in the fixed-function passes\n");
        return nullptr;
    }
    return new FrameRenderer{onePass};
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
    return renderer != nullptr && onePassCanDraw(ms);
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
