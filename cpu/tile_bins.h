#pragma once

#include <cstdint>
#include <vector>

struct FramePlan;

// The frame cut into square tiles, and for each tile the sprite placements
// that can touch it, in drawing order: those whose bounds reach it and, when
// the copies are cut, whose wedge meets it.
struct TileBins {
    int tileSize = 64;
    int columns = 0, rows = 0;
    std::vector<int> first;               // per tile, and one past the last: where its entries start
    std::vector<std::uint16_t> entries;   // placement indices
    std::vector<int> fill;                // scratch

    int nbrTiles() const { return columns * rows; }
};

// Sizes the tiles for a frame; allocates only when the frame is larger
// than any before.
void sizeTileBins(TileBins& bins, int width, int height, int tileSize);

// Fills the bins for the plan. Allocates only when the frame has more
// entries than any before.
void binPlacements(const FramePlan& plan, TileBins& bins);
