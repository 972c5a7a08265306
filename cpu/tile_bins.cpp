/*
 * Sorts a frame's sprite placements into square tiles. sizeTileBins must run first, since
 * binPlacements relies on its grid and on first and fill being long enough. binPlacements then
 * walks the placements twice through forEachTile, once to count and once to write, so both walks
 * must visit the same tiles.
 */
#include "cpu/tile_bins.h"

#include "cpu/frame_plan.h"

#include <algorithm>

void sizeTileBins(TileBins& bins, int width, int height, int tileSize)
{
    bins.tileSize = tileSize;
    // Rounded up so that a partial tile covers the rest: 100 pixels in tiles of 64 make 2 columns.
    bins.columns = (width + tileSize - 1) / tileSize;
    bins.rows = (height + tileSize - 1) / tileSize;
    const std::size_t tiles = static_cast<std::size_t>(bins.nbrTiles());
    if (bins.first.size() < tiles + 1) {
        bins.first.resize(tiles + 1);
        bins.fill.resize(tiles);
    }
}

// False when no pixel centre of the tile passes the plane: the plane's value
// is linear, so its largest over the tile is at a corner.
static bool mayPass(const PixelPlane& p, int left, int top, int right, int bottom)
{
    const float xs[2] = {static_cast<float>(left), static_cast<float>(right - 1)};
    const float ys[2] = {static_cast<float>(top), static_cast<float>(bottom - 1)};
    for (float x : xs)
        for (float y : ys)
            if (p.a * x + p.b * y + p.c >= 0.0f)
                return true;
    return false;
}

template <typename Visit>
static void forEachTile(const FramePlan& plan, const TileBins& bins, const SpritePlacement& p, Visit visit)
{
    const TexturedQuad& q = p.quad;
    if (q.left >= q.right || q.top >= q.bottom)
        return;
    const int size = bins.tileSize;
    // right is exclusive: with tiles of 64, a quad from 60 to 130 takes columns 0 to 2, and one
    // ending at 128 stops at column 1.
    const int c0 = q.left / size, c1 = (q.right - 1) / size;
    const int r0 = q.top / size, r1 = (q.bottom - 1) / size;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            if (plan.isClipped) {
                const int left = c * size, top = r * size;
                const int right = std::min(left + size, plan.width), bottom = std::min(top + size, plan.height);
                const CopyPlan& copy = plan.copies[p.copy];
                // Failing one plane everywhere drops the tile. One that passes the two planes at
                // different corners is kept, so a bin may hold a placement that draws nothing
                // there.
                if (!mayPass(copy.planes[0], left, top, right, bottom) ||
                    !mayPass(copy.planes[1], left, top, right, bottom))
                    continue;
            }
            visit(r * bins.columns + c);
        }
}

void binPlacements(const FramePlan& plan, TileBins& bins)
{
    const int tiles = bins.nbrTiles();
    std::fill(bins.fill.begin(), bins.fill.begin() + tiles, 0);
    for (int i = 0; i < plan.nbrPlacements; ++i)
        forEachTile(plan, bins, plan.placements[i], [&](int tile) { ++bins.fill[tile]; });
    int total = 0;
    // Counts of 2, 0 and 3 give starts 0, 2 and 2 and a total of 5; fill then turns from count to
    // write position.
    for (int t = 0; t < tiles; ++t) {
        bins.first[t] = total;
        total += bins.fill[t];
        bins.fill[t] = bins.first[t];
    }
    bins.first[tiles] = total;
    if (bins.entries.size() < static_cast<std::size_t>(total))
        bins.entries.resize(static_cast<std::size_t>(total) * 2);
    // Index order here is what keeps each tile's entries in drawing order.
    for (int i = 0; i < plan.nbrPlacements; ++i)
        forEachTile(plan, bins, plan.placements[i],
                    [&](int tile) { bins.entries[bins.fill[tile]++] = static_cast<std::uint16_t>(i); });
}
