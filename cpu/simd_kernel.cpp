#include "cpu/simd_kernel.h"

void drawRectSimd(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                  int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom)
{
    drawBackdropSimd(plan, textures, frame, left, top, right, bottom);
    drawSpritesSimd(plan, textures, placements, nbrPlacements, frame, left, top, right, bottom);
}
