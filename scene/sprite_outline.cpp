/*
 * Finds the polygon that covers a sprite's visible part by cutting a regular 16-gon with the four
 * sides of the quad in turn. The cuts pass the polygon back and forth between two local arrays,
 * and the last one writes straight into the caller's points.
 */
#include "scene/sprite_outline.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Keeps the part of the polygon where axis * sign <= 1.
int cut(const OutlinePoint* in, int n, bool alongX, float sign, OutlinePoint* out)
{
    auto value = [alongX, sign](const OutlinePoint& p) { return (alongX ? p.x : p.y) * sign - 1.0f; };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const OutlinePoint& a = in[i];
        const OutlinePoint& b = in[(i + 1) % n];
        const float va = value(a), vb = value(b);
        if (va <= 0.0f)
            out[m++] = a;
        // Strict on both sides: a corner lying exactly on the edge was already kept above and must
        // not be added again as a crossing. The signs differ here, so va - vb is never zero.
        if ((va < 0.0f && vb > 0.0f) || (va > 0.0f && vb < 0.0f)) {
            const float t = va / (va - vb);
            OutlinePoint p = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            // Exactly on the edge, so the quad's own texture edge is kept.
            (alongX ? p.x : p.y) = sign;
            out[m++] = p;
        }
    }
    return m;
}

}  // namespace

int spriteOutline(double reach, OutlinePoint (&points)[kMaxOutlinePoints])
{
    // Sides tangent to the circle: corners a little farther out.
    const double corner = reach / std::cos(kPi / kOutlineSides);
    // Negated so that a NaN reach also gets the whole quad.
    if (!(reach < std::sqrt(2.0))) {
        const OutlinePoint quad[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
        for (int i = 0; i < 4; ++i)
            points[i] = quad[i];
        return 4;
    }
    OutlinePoint a[kMaxOutlinePoints], b[kMaxOutlinePoints];
    for (int i = 0; i < kOutlineSides; ++i) {
        // The half step puts corners at 11.25 degrees either side of each axis, so a reach of 0.5
        // gives a right-hand side along x = 0.5.
        const double angle = 2.0 * kPi * (i + 0.5) / kOutlineSides;
        a[i] = {static_cast<float>(corner * std::cos(angle)), static_cast<float>(corner * std::sin(angle))};
    }
    int n = cut(a, kOutlineSides, true, 1.0f, b);
    n = cut(b, n, true, -1.0f, a);
    n = cut(a, n, false, 1.0f, b);
    n = cut(b, n, false, -1.0f, points);
    return n;
}
