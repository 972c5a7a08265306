/*
 * Builds, chains and inverts maps of the plane in double, each a 2 x 3 matrix with an implied last
 * row 0 0 1, and narrows a finished one to float.
 */
#include "cpu/affine.h"

#include <cmath>
#include <numbers>

Affine affineRotation(double degrees)
{
    // In float, as glRotatef takes and GL composes it.
    const float radians = static_cast<float>(degrees * (std::numbers::pi / 180.0));
    const double c = std::cos(radians), s = std::sin(radians);
    return {c, -s, 0.0, s, c, 0.0};
}

Affine affineScale(double sx, double sy)
{
    return {sx, 0.0, 0.0, 0.0, sy, 0.0};
}

Affine affineTranslation(double x, double y)
{
    return {1.0, 0.0, x, 0.0, 1.0, y};
}

Affine operator*(const Affine& a, const Affine& b)
{
    // b acts on a point first: translation (5, 0) * scale (2, 2) takes x = 1 to 7, the reverse
    // order to 12.
    return {a.xx * b.xx + a.xy * b.yx, a.xx * b.xy + a.xy * b.yy, a.xx * b.x0 + a.xy * b.y0 + a.x0,
            a.yx * b.xx + a.yy * b.yx, a.yx * b.xy + a.yy * b.yy, a.yx * b.x0 + a.yy * b.y0 + a.y0};
}

Affine inverse(const Affine& a)
{
    // Must not be zero: a scale by 0 flattens the plane and has no inverse.
    const double det = a.xx * a.yy - a.xy * a.yx;
    const double ixx = a.yy / det, ixy = -a.xy / det, iyx = -a.yx / det, iyy = a.xx / det;
    // The shift goes back through the inverted linear part: u = 2x + 6 gives x = 0.5u - 3.
    return {ixx, ixy, -(ixx * a.x0 + ixy * a.y0), iyx, iyy, -(iyx * a.x0 + iyy * a.y0)};
}

Point apply(const Affine& a, Point p)
{
    return {a.xx * p.x + a.xy * p.y + a.x0, a.yx * p.x + a.yy * p.y + a.y0};
}

PixelMap toPixelMap(const Affine& a)
{
    return {static_cast<float>(a.xx), static_cast<float>(a.xy), static_cast<float>(a.x0),
            static_cast<float>(a.yx), static_cast<float>(a.yy), static_cast<float>(a.y0)};
}
