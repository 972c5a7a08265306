#pragma once

#include <cstdint>
#include <vector>

// A texture as GL holds it after gluBuild2DMipmaps: level 0 the picture,
// each further level half the size down to 1 x 1, filtered from the one
// above. Alpha textures keep one byte a texel; RGB and RGBA ones four, RGB
// with an opaque alpha, so both sample alike.
struct MipLevel {
    int width = 0, height = 0;
    int widthShift = 0, heightShift = 0;  // log2 of the sides
    const std::uint8_t* texels = nullptr;
    // Alpha textures only: for each texel a word of the four a bilinear read
    // at it takes, the texel, its right, lower and lower-right neighbours
    // (wrapping), lowest byte first. One vector read fetches them all.
    const std::uint32_t* quads = nullptr;
    // Four-component textures only: for each texel, and once more for each
    // row's first after its last (rows width + 1 long), that texel and the
    // one below it (wrapping), so that one 128-bit load takes the four
    // texels of a bilinear read: upper left, lower left, upper right, lower right.
    const std::uint32_t* columnPairs = nullptr;
};

constexpr int kMaxMipLevels = 16;

struct MipTexture {
    int components = 0;  // 1 (alpha) or 4 (RGBA)
    int nbrLevels = 0;
    MipLevel levels[kMaxMipLevels];
    std::vector<std::uint8_t> storage;
    std::vector<std::uint32_t> quadStorage;
    std::vector<std::uint32_t> columnPairStorage;
};

// The chain for a decoded picture of bitsPerPixel 8 or 16 (alpha, as the
// upload reads them: one byte a texel), 24 (RGB) or anything else (RGBA),
// rows top first and tightly packed. Four-component texels are kept as
// 0xAARRGGBB words, the frame's own layout. The sides must be powers of two.
// False, with the reason on stderr, when they are not.
bool buildMipChain(const std::uint8_t* pixels, int width, int height, int bitsPerPixel, MipTexture& out);
