#pragma once

#include <cstdint>

struct FramePlan;
struct MipTexture;
struct CpuFrame;

// The pictures a frame samples, by CpuTextureId.
struct FrameTextures {
    const MipTexture* picture;
    const MipTexture* clouds;
    const MipTexture* logo;
};

// One rectangle of the frame drawn pixel by pixel: backdrop, clouds, logo,
// then the listed sprite placements in order. The plain statement of what
// the frame is; the vector kernels must agree with it.
void drawRectScalar(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                    int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom);
