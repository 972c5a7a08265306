#pragma once

#include "images/picture.h"

#include <cstdint>
#include <random>
#include <vector>

// The sprite picture's side, and the number of its cells (four quarter-size
// ones in the upper-left quarter, a half-size one in each other quarter).
constexpr int kSpritePictureSide = 1024;
constexpr int kNbrDiscs = 7;

// Where each disc of a cut came from, in the picture's pixels.
struct DiscRegion {
    int x, y, side;
};

// The sprite picture cut from a user's picture: each cell filled from a
// square region of it chosen at random, between a third and three quarters
// of its shorter side and never smaller than half the cell (so magnified at
// most twice), the picture's aspect kept; the alpha is the designed mask
// (kSpritePictureSide squared bytes), so each cell shows a round disc of
// the photo. `rgba` receives R, G, B, A bytes, rows top first. The picture
// must be at least half a large cell on its shorter side.
void cutDiscs(const Picture& picture, const std::uint8_t* mask, std::mt19937& random, std::vector<std::uint8_t>& rgba,
              DiscRegion (*regions)[kNbrDiscs] = nullptr);
