#pragma once

#include <cstdint>

struct FramePlan;
struct FrameTextures;
struct CpuFrame;

// drawRectScalar's picture, computed a vector of pixels at a time on the
// widest SIMD the processor has, chosen at run time. The same arithmetic in
// the same order: it gives the scalar kernel's bytes.
void drawRectSimd(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                  int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom);

// Its two halves, each dispatched on its own: the backdrop is written over
// whatever the rectangle held, the sprites are blended over what is there.
void drawBackdropSimd(const FramePlan& plan, const FrameTextures& textures, CpuFrame& frame, int left, int top,
                      int right, int bottom);
void drawSpritesSimd(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                     int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom);

// The instruction set drawRectSimd runs on here, for the benchmarks.
const char* simdTargetName();
