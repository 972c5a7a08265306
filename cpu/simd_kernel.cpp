/*
 * Cuts the rectangle into blocks of at most kSpriteBlock a side and finishes each before the next.
 * Sprites are planned before the backdrop is drawn, because the plan's opaque rows tell the
 * backdrop which pixels it may skip. Those rows are 64-bit masks, so a block must not be wider
 * than 64 columns.
 */
#include "cpu/simd_kernel.h"

#include "cpu/sprite_block.h"

#include <algorithm>

void drawRectSimd(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                  int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom)
{
    SpriteBlock block;
    for (int blockTop = top; blockTop < bottom; blockTop += kSpriteBlock)
        for (int blockLeft = left; blockLeft < right; blockLeft += kSpriteBlock) {
            const int blockRight = std::min(blockLeft + kSpriteBlock, right);
            const int blockBottom = std::min(blockTop + kSpriteBlock, bottom);
            auto planBatch = [&](int first, int count) {
                planSpriteBlock(plan, textures, placements + first, count, blockLeft, blockTop, blockRight,
                                blockBottom, block);
            };
            if (nbrPlacements <= kMaxBlockPlacements) {
                planBatch(0, nbrPlacements);
                drawBackdropSimd(plan, textures, frame, blockLeft, blockTop, blockRight, blockBottom, block.opaque);
                drawSpritesSimd(plan, textures, block, frame);
                continue;
            }
            // More than a plan holds (near the centre of many reflections):
            // the whole backdrop, then the placements a batch at a time.
            drawBackdropSimd(plan, textures, frame, blockLeft, blockTop, blockRight, blockBottom, nullptr);
            // Each batch is drawn before the next is planned into the same block, and batches
            // follow the list, so later placements still land on top.
            for (int first = 0; first < nbrPlacements; first += kMaxBlockPlacements) {
                planBatch(first, std::min(kMaxBlockPlacements, nbrPlacements - first));
                drawSpritesSimd(plan, textures, block, frame);
            }
        }
}
