#pragma once

#include "cpu/mip_chain.h"
#include "cpu/scalar_kernel.h"

// The scene's three pictures with their mip chains, decoded from the
// embedded images as the GL scene loads them: the sprite picture with its
// mask as alpha, the clouds and the logo as alpha alone.
struct CpuTextures {
    MipTexture picture, clouds, logo;
    TileReach tileReach;
};

// False, with the reason on stderr, when a picture cannot be had.
bool loadCpuTextures(CpuTextures& textures);
