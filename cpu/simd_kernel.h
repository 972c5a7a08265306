#pragma once

#include <cstdint>

struct FramePlan;
struct FrameTextures;
struct CpuFrame;
struct SpriteBlock;

// drawRectScalar's picture, computed a vector of pixels at a time on the
// widest SIMD the processor has, chosen at run time. The same arithmetic in
// the same order: it gives the scalar kernel's bytes.
void drawRectSimd(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                  int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom);

// Its two halves, each dispatched on its own. The backdrop is written over
// whatever the rectangle held, except where hidden (when not null: per row,
// bit c for column left + c, the rectangle no wider than 64) says sprites
// cover it. The sprites of a planned block are blended over what is there.
void drawBackdropSimd(const FramePlan& plan, const FrameTextures& textures, CpuFrame& frame, int left, int top,
                      int right, int bottom, const std::uint64_t* hidden);
void drawSpritesSimd(const FramePlan& plan, const FrameTextures& textures, const SpriteBlock& block, CpuFrame& frame);

// The instruction set drawRectSimd runs on here, for the benchmarks.
const char* simdTargetName();
