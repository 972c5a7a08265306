#include "cpu/cpu_renderer.h"

#include "cpu/cpu_textures.h"
#include "cpu/frame_plan.h"
#include "cpu/scalar_kernel.h"
#include "cpu/simd_kernel.h"
#include "cpu/tile_bins.h"
#include "cpu/worker_pool.h"
#include "mirror/mirror_system.h"
#include "scene/display_mode.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

namespace {

// Small enough that a tile meets few sprites and few wedges, large enough
// that binning stays cheap.
constexpr int kTileSize = 64;

}  // namespace

struct CpuRenderer {
    CpuTextures textures;
    FramePlan plan;
    TileBins bins;
    WorkerPool pool;
    CpuFrame* frame = nullptr;  // the frame being drawn, for the tasks

    ~CpuRenderer() { stopWorkerPool(pool); }
};

CpuRenderer* createCpuRenderer(int threads)
{
    std::unique_ptr<CpuRenderer> r(new (std::nothrow) CpuRenderer);
    if (r == nullptr) {
        std::fprintf(stderr, "tamberlo: no memory for the CPU renderer\n");
        return nullptr;
    }
    if (!loadCpuTextures(r->textures) || !startWorkerPool(r->pool, threads))
        return nullptr;
    return r.release();
}

void destroyCpuRenderer(CpuRenderer* r)
{
    delete r;
}

void swapCpuPicture(CpuRenderer& r, MipTexture& picture)
{
    std::swap(r.textures.picture, picture);
}

static TextureSizes sizesOf(const CpuTextures& t)
{
    const MipTexture* all[3] = {&t.picture, &t.clouds, &t.logo};
    TextureSizes sizes{};
    for (int i = 0; i < 3; ++i) {
        sizes.width[i] = all[i]->levels[0].width;
        sizes.height[i] = all[i]->levels[0].height;
    }
    return sizes;
}

// One row of tiles, left to right: a sprite's texels stay in the cache of
// the processor that draws its neighbouring tiles, where tiles handed out one
// by one cost a third more CPU on many threads.
static void drawBand(void* context, int band)
{
    CpuRenderer& r = *static_cast<CpuRenderer*>(context);
    CpuFrame& frame = *r.frame;
    const FrameTextures textures{&r.textures.picture, &r.textures.clouds, &r.textures.logo, &r.textures.tileReach};
    const int top = band * kTileSize, bottom = std::min(top + kTileSize, frame.height);
    for (int tile = band * r.bins.columns; tile < (band + 1) * r.bins.columns; ++tile) {
        const int left = (tile % r.bins.columns) * kTileSize, right = std::min(left + kTileSize, frame.width);
        const int first = r.bins.first[tile];
        drawRectSimd(r.plan, textures, r.bins.entries.data() + first, r.bins.first[tile + 1] - first, frame, left,
                     top, right, bottom);
    }
}

void drawCpuFrame(CpuRenderer& r, const MirrorSystem& ms, CpuFrame& frame)
{
    if (ms.scene == nullptr || frame.width != ms.viewWidth || frame.height != ms.viewHeight || frame.pixels == nullptr)
        return;
    planFrame(ms, *ms.scene, isFlyThrough, sizesOf(r.textures), r.plan);
    sizeTileBins(r.bins, frame.width, frame.height, kTileSize);
    binPlacements(r.plan, r.bins);
    r.frame = &frame;
    runTasks(r.pool, r.bins.rows, drawBand, &r);
    r.frame = nullptr;
}
