#pragma once

// Small vector and distance-field helpers for drawing the images.
// Distances are signed: negative inside a shape.
#include <algorithm>
#include <cmath>

constexpr double kPi = 3.14159265358979323846;

struct Vec2 {
    double x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double length(Vec2 a) { return std::sqrt(dot(a, a)); }

inline double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double mix(double a, double b, double t) { return a + (b - a) * t; }
inline double smoothstep(double e0, double e1, double v)
{
    double t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Angle measured clockwise from straight up, so that a design's first
// motif points to the top of the picture.
inline double upAngle(Vec2 p) { return std::atan2(p.x, -p.y); }

// Folds the plane into one mirrored sector of an order-n rosette: the
// result has its x axis along the sector's middle and y >= 0. A phase of
// 0.5 turns the sectors by half a step, so neighbouring rings alternate.
inline Vec2 foldSector(Vec2 p, int order, double phase = 0)
{
    double step = 2 * kPi / order;
    double a = upAngle(p) - phase * step;
    a -= step * std::floor(a / step + 0.5);
    double r = length(p);
    return {r * std::cos(a), r * std::fabs(std::sin(a))};
}

inline double sdCircle(Vec2 q, Vec2 c, double r) { return length(q - c) - r; }

// Distance to the segment a-b, minus a half width: a capsule.
inline double sdCapsule(Vec2 q, Vec2 a, Vec2 b, double halfWidth)
{
    Vec2 ab = b - a;
    double t = std::clamp(dot(q - a, ab) / dot(ab, ab), 0.0, 1.0);
    return length(q - (a + ab * t)) - halfWidth;
}

// A pointed lens lying along the x axis from x0 to x1, halfWidth across.
inline double sdLens(Vec2 q, double x0, double x1, double halfWidth)
{
    double half = (x1 - x0) / 2;
    double r = (half * half + halfWidth * halfWidth) / (2 * halfWidth);
    double d = r - halfWidth;
    Vec2 p{std::fabs(q.y), std::fabs(q.x - (x0 + x1) / 2)};
    if ((p.y - half) * d > p.x * half)
        return length(p - Vec2{0, half});
    return length(p - Vec2{-d, 0}) - r;
}

// One point of a star in a folded sector (see foldSector): the edge runs
// from the tip on the x axis to the notch on the sector's border.
inline double sdStarPoint(Vec2 q, int order, double tip, double notch)
{
    double half = kPi / order;
    Vec2 a{tip, 0};
    Vec2 b{notch * std::cos(half), notch * std::sin(half)};
    Vec2 ab = b - a;
    double t = std::clamp(dot(q - a, ab) / dot(ab, ab), 0.0, 1.0);
    double dist = length(q - (a + ab * t));
    return cross(ab, q - a) > 0 ? -dist : dist;
}

// Fraction of a pixel covered, from a signed distance and the pixel size.
inline double coverage(double sd, double pixel) { return clamp01(0.5 - sd / pixel); }

// Distance to the nearest of a ring of circles (centres at radius a,
// radius b) from a folded point; looks at the neighbouring sectors too,
// since the circles may reach across the sector's border. With overlap,
// the distance to where two of the circles cover each other.
inline double sdCircleRing(Vec2 q, int order, double a, double b, bool overlap = false)
{
    double step = 2 * kPi / order;
    double best = 1e9, second = 1e9;
    for (int k = -1; k <= 2; ++k) {
        double d = length(q - Vec2{a * std::cos(k * step), a * std::sin(k * step)});
        second = std::min(second, std::max(best, d));
        best = std::min(best, d);
    }
    return (overlap ? second : best) - b;
}
