/*
 * Paints a landscape pixel by pixel from noise that depends only on position and seed, so equal
 * arguments repeat the picture. The ridge lines are computed first, one height per column, and
 * then each pixel is built up in layers: sky, sun, clouds, hills, water, meadow, shore trees and
 * the optional tall tree. Later layers cover earlier ones, so their order is part of the result.
 * Heights run downward as fractions of the picture, so a smaller value is higher up.
 */
#include "picture_fixtures.h"

#include <algorithm>
#include <cmath>

namespace {

struct Colour {
    double r, g, b;
};

// A t of 0 gives a and 1 gives b; t is not clamped, so callers keep it in range.
Colour mix(Colour a, Colour b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Smooth noise in 0..1 on a lattice hashed from the seed, summed over octaves.
double lattice(int x, int y, unsigned seed)
{
    // Unsigned arithmetic wraps, so negative lattice points hash without overflow. The low 16 bits
    // become the value, 0 and 1 included.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double smoothNoise(double x, double y, unsigned seed)
{
    // floor rather than a cast: -0.5 must fall in cell -1 with fraction 0.5. Ripples can push a
    // coordinate slightly below zero.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    // The curve is flat at both ends, which hides creases at cell borders: 0.25 becomes 0.15625.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = lattice(xi, yi, seed), b = lattice(xi + 1, yi, seed);
    const double c = lattice(xi, yi + 1, seed), d = lattice(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double fractal(double x, double y, unsigned seed, int octaves)
{
    double sum = 0, amplitude = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * smoothNoise(x, y, seed + 17u * o);
        total += amplitude;
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    // Dividing by the summed amplitudes keeps the result in 0..1: two octaves add up to 0.75. At
    // least one octave is needed, or this is 0 / 0.
    return sum / total;
}

}  // namespace

TestPicture scenicPicture(int width, int height, unsigned seed, bool hasTree)
{
    TestPicture p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    const double w = width, h = height;
    const double horizon = 0.58;            // of the height, where the lake begins
    const double sunX = 0.68, sunY = 0.30;  // in units of the width
    // Ridge lines of three ranges, far to near, per column.
    std::vector<double> ridge[3];
    // Nearer ranges are lower and busier. The farthest ridge lies between 0.36 and 0.56, the
    // nearest between 0.46 and 0.56.
    for (int k = 0; k < 3; ++k) {
        ridge[k].resize(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) {
            const double u = x / w * (2.0 + 1.5 * k);
            ridge[k][static_cast<std::size_t>(x)] =
                horizon - (0.20 - 0.05 * k) * fractal(u, 3.1 * k, seed + 101u * k, 6) - 0.02;
        }
    }
    const Colour range[3] = {{120, 135, 170}, {70, 95, 120}, {40, 70, 60}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = x / w, v = y / h;
            // Mirrored above the horizon for the lake, with ripples.
            const bool isLake = v > horizon && v < 0.78;
            // Where the scene is sampled, as opposed to where the pixel lies. A lake pixel at 0.68
            // samples 0.48, so sky and hills appear in the water without being drawn twice.
            double sv = v;
            double su = u;
            if (isLake) {
                sv = 2 * horizon - v;
                su = u + 0.004 * std::sin(v * h * 0.35 + 2.0 * fractal(u * 8, v * 40, seed, 2));
            }
            // Scaled to units of the height, so the sun stays round in any picture shape.
            const double dx = (su - sunX) * w / h, dy = sv - sunY;
            const double sunDistance = std::sqrt(dx * dx + dy * dy);
            Colour c = mix({40, 80, 160}, {250, 200, 150}, std::clamp(sv / horizon, 0.0, 1.0));
            c = mix(c, {255, 235, 190}, std::clamp(0.5 * std::exp(-sunDistance * 6.0), 0.0, 1.0));
            if (sunDistance < 0.04)
                c = {255, 250, 230};
            // Clouds: soft noise in the upper sky.
            const double cloud = std::clamp((fractal(su * 4, sv * 12, seed + 7, 5) - 0.55) * 3.0, 0.0, 1.0);
            c = mix(c, {245, 235, 235}, cloud * std::clamp(1.0 - sv / horizon, 0.0, 1.0) * 0.8);
            // Ripples shift su by up to 0.004, four columns in a picture 1000 wide, which could
            // index outside the ridge at the edges.
            const int column = std::clamp(static_cast<int>(su * w), 0, width - 1);
            // Far to near, so a nearer range covers those behind it. The haze weights are 0.25,
            // 0.125 and 0.
            for (int k = 0; k < 3; ++k)
                if (sv > ridge[k][static_cast<std::size_t>(column)]) {
                    const double shade = 0.75 + 0.35 * fractal(su * (20 + 10 * k), sv * 30, seed + 33u * k, 4);
                    Colour land = {range[k].r * shade, range[k].g * shade, range[k].b * shade};
                    // Haze toward the far ranges.
                    c = mix(land, {200, 190, 190}, 0.25 * (2 - k) / 2.0);
                }
            if (isLake)
                c = mix(c, {30, 60, 90}, 0.35 + 0.1 * fractal(u * 30, v * 200, seed + 5, 2));
            if (v >= 0.78) {
                // The meadow, lighter where the sun falls, with grass texture.
                const double grass = fractal(u * 60, v * 90, seed + 9, 5);
                c = mix({60, 110, 40}, {150, 170, 60}, grass);
                c = mix(c, {230, 200, 80}, 0.3 * fractal(u * 5, v * 5, seed + 11, 3));
            }
            // A few dark trees on the far shore.
            for (int t = 0; t < 6; ++t) {
                const double tx = 0.1 + 0.15 * t + 0.05 * lattice(t, 1, seed), top = horizon - 0.06 - 0.03 * lattice(t, 2, seed);
                // Zero at the tip and widening downward, which makes a triangle; h / w turns the
                // height into units of the width.
                const double half = (v - top) * 0.25 * h / w;
                if (v > top && v < horizon && std::abs(u - tx) < half)
                    c = mix({25, 50, 30}, c, 0.2 * fractal(u * 200, v * 200, seed, 2));
            }
            if (hasTree) {
                const double trunk = 0.5 + 0.01 * std::sin(v * 20);
                if (v > 0.45 && std::abs(u - trunk) < 0.035 * (1.2 - 0.3 * v))
                    c = mix({70, 50, 35}, {110, 80, 55}, fractal(u * 80, v * 10, seed + 3, 3));
                const double cx = (u - 0.5) * w / h, cy = v - 0.32;
                const double leaf = fractal(u * 25, v * 25, seed + 21, 5);
                // The noise moves the crown's radius between 0.16 and 0.24 for a ragged edge.
                // Drawn after the trunk, the crown hides its top end.
                if (std::sqrt(cx * cx + cy * cy * 1.4) < 0.2 + 0.08 * (leaf - 0.5))
                    c = mix({30, 80, 25}, {120, 170, 50}, leaf);
            }
            std::uint8_t* out = &p.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // Clamped before the cast, since converting a double outside the byte's range is
            // undefined.
            out[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0, 255.0));
            out[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0, 255.0));
            out[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0, 255.0));
        }
    return p;
}
