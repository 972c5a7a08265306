#pragma once

// The ornaments are painted as low relief: gold wire, enamel and gems,
// layer over layer, then lit from the upper left. A Canvas is one sample
// point of one ornament while its design paints it.
#include "tools/make_images/geometry.h"

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, double s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb mix(Rgb a, Rgb b, double t) { return a + (b + a * -1) * t; }

// A colour written as display values, 0 to 255, kept as linear light.
Rgb hexColour(unsigned rgb);

// What one point is made of. Whatever is neither gold nor gem is enamel;
// the weights blend where the edge of one layer covers part of a sample.
struct Surface {
    Rgb albedo;
    double height = 0;  // relief, in ornament radii
    double gold = 0;
    double gem = 0;
};

struct Canvas {
    Vec2 p;        // the point, in ornament radii from the centre, y down
    double pixel;  // one picture pixel, in ornament radii
    Surface s;

    double r() const { return length(p); }
    // Lays a material over what is painted so far, where it covers.
    void lay(double cover, const Surface& top);
};

// Enamel fill of a shape; tone from 0 (dark) to 1 (bright) is the
// engraving seen through the glass.
void enamel(Canvas& c, double sd, Rgb colour, double tone);
// A round gold wire along the zero line of a distance field.
void goldWire(Canvas& c, double sd, double halfWidth);
// A raised gold plate with a rounded rim, filling a shape.
void goldPlate(Canvas& c, double sd, double rim);
// A domed stone of the given radius at centre, set in a gold collet
// unless it is a pearl. q is the canvas point in the motif's own frame.
void cabochon(Canvas& c, Vec2 q, Vec2 centre, double radius, Rgb colour, bool collet = true);
// A small gold dome.
void goldBead(Canvas& c, Vec2 q, Vec2 centre, double radius);
// A faceted stone: the facets come from the folded distance field.
void facetedGem(Canvas& c, double sd, double depth, Rgb colour);

// Lights the relief; the three surfaces are the point and its neighbours
// one step right and one step down.
Rgb shade(const Surface& s, const Surface& right, const Surface& down, double step);
