#pragma once

// A map of the plane, u = xx x + xy y + x0, v = yx x + yy y + y0, in double
// for composing the frame's transforms on the main thread.
struct Affine {
    double xx = 1.0, xy = 0.0, x0 = 0.0;
    double yx = 0.0, yy = 1.0, y0 = 0.0;
};

Affine affineRotation(double degrees);  // counter-clockwise, as glRotatef about z
Affine affineScale(double sx, double sy);
Affine affineTranslation(double x, double y);
Affine operator*(const Affine& a, const Affine& b);  // a after b, as GL multiplies matrices
Affine inverse(const Affine& a);

struct Point {
    double x, y;
};
Point apply(const Affine& a, Point p);

// The same map in float, for the kernels: what they evaluate at each pixel.
struct PixelMap {
    float xx, xy, x0;
    float yx, yy, y0;
};
PixelMap toPixelMap(const Affine& a);
