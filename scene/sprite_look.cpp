#include "scene/sprite_look.h"

#include "scene/sprite.h"

#include <cmath>

double tileReach(const unsigned char* alpha, int width, int height, const SpriteTile& tile)
{
    const int x0 = static_cast<int>(tile.texU * width), y0 = static_cast<int>(tile.texV * height);
    const int w = static_cast<int>(tile.side * width), h = static_cast<int>(tile.side * height);
    const double cx = x0 + w * 0.5, cy = y0 + h * 0.5;
    double farthest = 0.0;
    for (int y = y0; y < y0 + h && y < height; ++y)
        for (int x = x0; x < x0 + w && x < width; ++x)
            if (alpha[static_cast<long>(y) * width + x] != 0)
                farthest = std::fmax(farthest, std::hypot(x + 0.5 - cx, y + 0.5 - cy));
    return w > 0 ? farthest / (w * 0.5) : 0.0;
}

double spriteReach(double texelsPerPixel, double halfSideTexels, double tileReach)
{
    if (!(texelsPerPixel > 0.0) || !(halfSideTexels > 0.0))
        return 2.0;
    // The coarser of the two levels the filter reads, one more for the
    // rasteriser's approximate level of detail. A texel of level L averages
    // a block of 2^L texels a side, and a bilinear read takes texels up to a
    // diagonal away: 2.5 * 2^L texels of level 0 past the farthest
    // coloured one.
    const int coarsest = texelsPerPixel > 1.0 ? static_cast<int>(std::floor(std::log2(texelsPerPixel))) + 2 : 2;
    const double margin = 2.5 * std::ldexp(1.0, coarsest);
    return tileReach + margin / halfSideTexels;
}

double texelsPerPixel(double distance, double halfSide, double halfSideTexels, int viewHeight)
{
    if (!(distance > 0.0) || !(halfSide > 0.0) || viewHeight <= 0)
        return 0.0;
    // At this distance the view's height spans 2 * distance units.
    const double pixelsPerHalfSide = halfSide * viewHeight / (2.0 * distance);
    return halfSideTexels / pixelsPerHalfSide;
}
