/*
 * Works out, before a block is drawn, which columns of each row a placement may change and which
 * are hidden by later opaque ones. prepareSpriteRows reduces a placement to bounds, and
 * spriteRowSpan turns these into columns row by row. The masks in block.opaque carry the coverage
 * found so far from one placement to the next.
 */
#include "cpu/sprite_block.h"

#include "cpu/frame_plan.h"
#include "cpu/mip_chain.h"
#include "cpu/scalar_kernel.h"
#include "cpu/sprite_spans.h"
#include "cpu/texel_filter.h"

#include <algorithm>
#include <bit>

void planSpriteBlock(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                     int nbrPlacements, int left, int top, int right, int bottom, SpriteBlock& block)
{
    block.left = left;
    block.top = top;
    block.right = right;
    block.bottom = bottom;
    // Only the pointer is kept, so the array must outlive the block's use.
    block.placements = placements;
    block.nbrPlacements = nbrPlacements;
    std::fill(block.opaque, block.opaque + (bottom - top), std::uint64_t{0});
    const MipTexture& picture = *textures.picture;
    // Last first: what a placement covers hides the ones drawn before it.
    for (int i = nbrPlacements - 1; i >= 0; --i) {
        const SpritePlacement& s = plan.placements[placements[i]];
        const LevelPair levels = levelPair(picture, s.quad.hasMipmaps, s.quad.lod);
        // Without a known reach both radii stay zero, which switches off the circle tests in
        // spriteRowSpan.
        const bool isKnown = textures.tileReach != nullptr && levels.far < kNbrReachLevels;
        // Beyond the tile's reach, widened by the footprint of a read on the
        // coarser level, every texel read is clear.
        const float reach = isKnown ? textures.tileReach->reach[s.tile][levels.far] + readFootprint(levels.far) : 0.0f;
        // With a modulation alpha below 255 the core is zero, so the placement hides nothing.
        const float core = isKnown && s.modulation >> 24 == 255 ? textures.tileReach->core[s.tile][levels.far] : 0.0f;
        SpriteRows rows;
        prepareSpriteRows(plan, s, reach, core, left, top, right, bottom, rows);
        if (rows.left >= rows.right)
            rows.bottom = rows.top;
        block.rowTop[i] = rows.top;
        block.rowBottom[i] = std::max(rows.top, rows.bottom);
        const std::uint64_t columns = blockColumns(rows.left - left, rows.right - rows.left);
        for (int row = rows.top; row < rows.bottom; ++row) {
            std::uint64_t& covered = block.opaque[row - top];
            BlockSpan& b = block.spans[i][row - top];
            if ((covered & columns) == columns) {
                b = {0, 0, 0, 0, covered};  // later placements cover all it could touch
                continue;
            }
            const RowSpan span = spriteRowSpan(rows, row);
            int lo = span.lo, hi = span.hi;
            if (lo < hi && covered != 0) {
                // The ends that later placements cover are left out.
                lo += std::min(std::countr_one(covered >> (lo - left)), hi - lo);
                // Column lo is now uncovered, so the count stops before it, and hi - left is 1 to
                // 64, keeping the shift below 64. With left 0, lo 4, hi 12 and columns 4, 5, 10
                // and 11 covered, the span becomes 6 to 10.
                if (lo < hi)
                    hi -= std::countl_one(covered << (64 - (hi - left)));
            }
            // The sure ends can lie outside the block; clamped, they fit a byte.
            auto at = [&](int column) { return static_cast<std::uint8_t>(std::clamp(column, left, right) - left); };
            // The mask is stored before this placement's own pixels join it, or it would hide
            // itself.
            b = {at(lo), at(std::max(lo, hi)), at(span.sureLo), at(span.sureHi), covered};
            covered |= blockColumns(span.opaqueLo - left, span.opaqueHi - span.opaqueLo);
        }
    }
}
