#pragma once

#include <cstdint>

struct FramePlan;
struct MipTexture;
struct CpuFrame;

// The pictures a frame samples, by CpuTextureId, and for each of the sprite
// picture's tiles and each of its first levels how far from the tile's
// centre (in level-0 texels) a bilinear read on that level can still see a
// texel with alpha: farther out every read is clear, and the sprite's pixel
// is left as it is. And how far every read on that level takes opaque texels
// alone (core; 0 where none does): there the sprite covers what lies below.
constexpr int kNbrPictureTiles = 7;
constexpr int kNbrReachLevels = 5;
struct TileReach {
    float reach[kNbrPictureTiles][kNbrReachLevels];
    float core[kNbrPictureTiles][kNbrReachLevels];
};
// How far round a level-0 texel a read on level l takes texels from: the
// level's own two-texel footprint and the boxes its texels were filtered from.
inline float readFootprint(int level)
{
    return 3.0f * static_cast<float>(1 << level);
}
struct FrameTextures {
    const MipTexture* picture;
    const MipTexture* clouds;
    const MipTexture* logo;
    const TileReach* tileReach;  // null: no sprite read is skipped
};

// One rectangle of the frame drawn pixel by pixel: backdrop, clouds, logo,
// then the listed sprite placements in order. The plain statement of what
// the frame is; the vector kernels must agree with it.
void drawRectScalar(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                    int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom);

// Its two halves: the backdrop is written over whatever the rectangle held,
// the sprites are blended over what is there.
void drawBackdropScalar(const FramePlan& plan, const FrameTextures& textures, CpuFrame& frame, int left, int top,
                        int right, int bottom);
void drawSpritesScalar(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                       int nbrPlacements, CpuFrame& frame, int left, int top, int right, int bottom);
