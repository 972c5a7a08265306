#include "tools/make_images/clouds.h"

#include <cstdint>

#include "tools/make_images/geometry.h"

namespace {

// Lattice cells of the coarsest octave, across and down; every octave
// halves the cell, so each one repeats exactly over the picture.
constexpr int kCellsX = 8;
constexpr int kCellsY = 2;

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    return h ^ (h >> 15);
}

double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Gradient noise over a lattice that wraps after periodX by periodY cells.
double noise(double x, double y, int periodX, int periodY, std::uint32_t seed)
{
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    double fx = x - ix, fy = y - iy;
    auto corner = [&](int dx, int dy) {
        std::uint32_t cx = ((ix + dx) % periodX + periodX) % periodX;
        std::uint32_t cy = ((iy + dy) % periodY + periodY) % periodY;
        double angle = hash(cx, cy, seed) * (2 * kPi / 4294967296.0);
        return std::cos(angle) * (fx - dx) + std::sin(angle) * (fy - dy);
    };
    double u = fade(fx), v = fade(fy);
    return mix(mix(corner(0, 0), corner(1, 0), u), mix(corner(0, 1), corner(1, 1), u), v);
}

// Fractal sum of octaves at a pixel position, about -1 to 1.
double fbm(double px, double py, int octaves, std::uint32_t seed)
{
    double sum = 0, amplitude = 1, norm = 0;
    int cellsX = kCellsX, cellsY = kCellsY;
    for (int o = 0; o < octaves; ++o) {
        double x = px * cellsX / kCloudsWidth, y = py * cellsY / kCloudsHeight;
        sum += amplitude * noise(x, y, cellsX, cellsY, seed + o);
        norm += amplitude;
        amplitude *= 0.5;
        cellsX *= 2, cellsY *= 2;
    }
    return sum / norm * 1.8;
}

}  // namespace

std::vector<unsigned char> renderClouds()
{
    std::vector<unsigned char> gray(kCloudsWidth * kCloudsHeight);
    for (int y = 0; y < kCloudsHeight; ++y) {
        for (int x = 0; x < kCloudsWidth; ++x) {
            // Bending the field by two more fields of the same period
            // makes billows instead of blobs and keeps the tiling.
            double wx = fbm(x, y, 2, 101) * 14, wy = fbm(x, y, 2, 202) * 14;
            double v = fbm(x + wx, y + wy, 6, 7);
            double density = std::pow(smoothstep(-0.45, 0.85, v), 1.6);
            gray[y * kCloudsWidth + x] = static_cast<unsigned char>(std::lround(density * 235));
        }
    }
    return gray;
}
