#pragma once

#include "cpu/affine.h"
#include "mirror/wedge_plan.h"
#include "scene/sprite.h"

struct MirrorState;
struct PatternScene;

// Everything the CPU renderer needs of one frame, in pixel terms: the maps
// from a pixel (column, row from the top; its centre at +0.5) to each
// layer's quad and texels, the colours and opacities, and each copy's wedge.
// Filled by planFrame from the same state the GL passes read; no pixels.

enum class CpuTextureId { Picture, Clouds, Logo };

// A textured quad over the backdrop: the clouds' two layers and the logo.
struct TexturedQuad {
    PixelMap toQuad;   // inside where both coordinates lie in -1 to 1
    PixelMap toTexel;  // level-0 texel coordinates (s times the width, t times the height)
    float colour[4];   // the quad's colour, modulated by the texture
    float lod;         // GL's level of detail: log2 of texels a pixel
    bool hasMipmaps;   // the minification filter reads the mip chain
    bool coversView;   // every pixel centre lies inside
    int left, top, right, bottom;  // pixels it may touch, right and bottom exclusive; empty when left >= right
};

// Where a pixel passes a clip plane: a x + b y + c >= 0.
struct PixelPlane {
    float a, b, c;
};

struct CopyPlan {
    PixelPlane planes[2];
};

// A map from pixels to level-0 texel coordinates in 1/65536 of a texel,
// stepped in whole numbers from the pixel at originX, originY: u = u0 +
// (x - originX) ux + (y - originY) uy, wrapping round 2^32 as the
// texture's repetition allows.
struct FixedTexelMap {
    int originX, originY;
    std::int32_t u0, ux, uy, v0, vx, vy;
};

// One sprite of one copy.
struct SpritePlacement {
    TexturedQuad quad;
    int copy;
    int tile;                  // of the sprite picture
    float centreU, centreV;    // the tile's centre in level-0 texels
    std::uint32_t modulation;  // the quad's colour as 0xAARRGGBB bytes, which the texel's are multiplied by
    FixedTexelMap toTexel;     // quad.toTexel, as the sprite's texels are read
};

constexpr int kMaxCopies = 2 * kMaxWedgePasses;
constexpr int kMaxPlacements = kMaxCopies * kNbrSprites;

struct GradientPlan {
    PixelMap toParameter;  // x: 0 on the square's dark edge, 1 on its pale one
    float dark[3], pale[3];
};

struct FramePlan {
    int width = 0, height = 0;
    GradientPlan gradient;
    TexturedQuad clouds[2];
    TexturedQuad logo;
    bool isClipped = false;  // copies are cut to their wedges
    int nbrCopies = 0;
    CopyPlan copies[kMaxCopies];
    int nbrPlacements = 0;   // in drawing order: copy by copy, sprites 0 to 9 in each
    SpritePlacement placements[kMaxPlacements];
};

// The texture sides the plan maps into.
struct TextureSizes {
    int width[3], height[3];
};

// The frame that advanceFrame left in ms and scene, for a view of
// ms.viewWidth x ms.viewHeight. Pure.
void planFrame(const MirrorState& ms, const PatternScene& scene, bool isFlyThrough, const TextureSizes& sizes,
               FramePlan& plan);
