/*
 * Fills the RGBA sprite picture disc by disc from squares of the user's picture picked at random.
 * cutDiscs settles where each cell lies and draws its region, fillCell shrinks or enlarges that
 * region into the cell, and readBetween supplies the blended reads fillCell averages. Colours go
 * in first and the mask's alpha last, in one pass over the whole picture.
 */
#include "images/disc_cut.h"

#include "scene/sprite.h"

#include <algorithm>
#include <cmath>

namespace {

// The picture's colour at a real position (pixel centres at .5), read
// between the four nearest pixels, clamped at the edges.
void readBetween(const Picture& p, float x, float y, float* rgb)
{
    // Subtracting half a pixel turns a position into an index: 0.5 becomes 0, the first pixel's
    // centre. In a picture 100 wide, 99.9 becomes 99.4 and is clamped to 99, where x0 and x1 are
    // both 99.
    x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(p.width - 1));
    y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(p.height - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, p.width - 1), y1 = std::min(y0 + 1, p.height - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const std::uint8_t* a = p.rgb.data() + (static_cast<std::size_t>(y0) * p.width + x0) * 3;
    const std::uint8_t* b = p.rgb.data() + (static_cast<std::size_t>(y0) * p.width + x1) * 3;
    const std::uint8_t* c = p.rgb.data() + (static_cast<std::size_t>(y1) * p.width + x0) * 3;
    const std::uint8_t* d = p.rgb.data() + (static_cast<std::size_t>(y1) * p.width + x1) * 3;
    for (int k = 0; k < 3; ++k) {
        const float top = a[k] + (b[k] - a[k]) * fx;
        const float bottom = c[k] + (d[k] - c[k]) * fx;
        // Adds to rgb instead of setting it, so the caller zeroes the sum before the first read.
        rgb[k] += top + (bottom - top) * fy;
    }
}

// One cell from one region: each cell pixel the mean of n by n reads
// spread over the part of the region it covers, n enough for the shrink.
void fillCell(const Picture& p, const DiscRegion& region, int cellX, int cellY, int cellSide, std::uint8_t* rgba)
{
    const float step = static_cast<float>(region.side) / static_cast<float>(cellSide);
    // A region of 750 in a cell of 256 gives a step of 2.93, so n is 3 and nine reads make a
    // pixel. Magnifying gives n = 1. The 0.01 keeps a step a hair above a whole number from
    // costing another row and column of reads.
    const int n = std::max(1, static_cast<int>(std::ceil(step - 0.01f)));
    const float weight = 1.0f / static_cast<float>(n * n);
    for (int j = 0; j < cellSide; ++j) {
        std::uint8_t* out = rgba + (static_cast<std::size_t>(cellY + j) * kSpritePictureSide + cellX) * 4;
        for (int i = 0; i < cellSide; ++i, out += 4) {
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (int v = 0; v < n; ++v)
                for (int u = 0; u < n; ++u)
                    readBetween(p, region.x + (i + (u + 0.5f) / n) * step, region.y + (j + (v + 0.5f) / n) * step,
                                sum);
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<std::uint8_t>(std::clamp(sum[k] * weight + 0.5f, 0.0f, 255.0f));
        }
    }
}

}  // namespace

void cutDiscs(const Picture& picture, const std::uint8_t* mask, std::mt19937& random, std::vector<std::uint8_t>& rgba,
              DiscRegion (*regions)[kNbrDiscs])
{
    const std::size_t texels = std::size_t{kSpritePictureSide} * kSpritePictureSide;
    rgba.resize(texels * 4);
    const int shorter = std::min(picture.width, picture.height);
    for (int t = 0; t < kNbrDiscs; ++t) {
        const SpriteTile cell = spriteTile(t);
        const int cellSide = static_cast<int>(cell.side * kSpritePictureSide);
        const int cellX = static_cast<int>(cell.texU * kSpritePictureSide);
        const int cellY = static_cast<int>(cell.texV * kSpritePictureSide);
        // For a shorter side of 1000 and a cell of 512 the range is 333 to 750. For one of 300 it
        // is 256 to 256, since three quarters (225) falls below the smallest; the max keeps the
        // distribution's bounds in order.
        const int smallest = std::min(shorter, std::max(cellSide / 2, shorter / 3));
        const int largest = std::max(smallest, shorter * 3 / 4);
        DiscRegion region;
        region.side = std::uniform_int_distribution<int>(smallest, largest)(random);
        // The side is drawn before the position because it sets how far the square can move and
        // stay inside the picture.
        region.x = std::uniform_int_distribution<int>(0, picture.width - region.side)(random);
        region.y = std::uniform_int_distribution<int>(0, picture.height - region.side)(random);
        fillCell(picture, region, cellX, cellY, cellSide, rgba.data());
        if (regions != nullptr)
            (*regions)[t] = region;
    }
    // fillCell leaves the fourth byte of its pixels alone, so the alpha is written here.
    for (std::size_t i = 0; i < texels; ++i)
        rgba[4 * i + 3] = mask[i];
}
