#pragma once

#include <cstdint>

struct FramePlan;
struct FrameTextures;

// The sprite placements of one block of the frame, planned before any is
// drawn: for each placement and row the columns it may change, less those at
// the ends of the span that a later placement covers with opaque pixels, and
// which of the rest such a placement covers (whole vectors of those are
// skipped); and the pixels that come out opaque, whose backdrop nobody sees.
constexpr int kSpriteBlock = 64;
constexpr int kMaxBlockPlacements = 40;

// count columns from column on (both from the block's left) as the bits the
// masks below hold them in.
inline std::uint64_t blockColumns(int column, int count)
{
    if (count <= 0)
        return 0;
    const std::uint64_t bits = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    return bits << column;
}

// Columns from the block's left.
struct BlockSpan {
    std::uint8_t lo, hi;          // may change: empty when lo >= hi
    std::uint8_t sureLo, sureHi;  // inside quad and wedge for certain
    std::uint64_t hidden;         // bit c: column c is covered by a later placement
};

struct SpriteBlock {
    int left = 0, top = 0, right = 0, bottom = 0;
    const std::uint16_t* placements = nullptr;
    int nbrPlacements = 0;
    int rowTop[kMaxBlockPlacements], rowBottom[kMaxBlockPlacements];  // the rows each may touch
    BlockSpan spans[kMaxBlockPlacements][kSpriteBlock];              // by row from top, within those rows
    std::uint64_t opaque[kSpriteBlock];  // by row from top; bit c: column c is covered by some placement
};

// For at most kMaxBlockPlacements placements (in drawing order) and a block
// at most kSpriteBlock on each side.
void planSpriteBlock(const FramePlan& plan, const FrameTextures& textures, const std::uint16_t* placements,
                     int nbrPlacements, int left, int top, int right, int bottom, SpriteBlock& block);
