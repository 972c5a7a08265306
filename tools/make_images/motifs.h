#pragma once

// The repeating parts the seven rosettes are built from. Radii are in
// ornament radii; order is the number of repeats round the circle and
// phase turns the ring by a fraction of one repeat.
#include "tools/make_images/relief.h"

// Engraving patterns seen through enamel, 0 to 1.
double wavesTone(Vec2 p, double frequency, int order, double amplitude);
double spiralTone(Vec2 p, int order, double twist);
double basketTone(Vec2 p, int order, double twist);

// The outer gold rim, outer edge on radius 1, with beads inside it.
void bezel(Canvas& c, double width, int beads);
void goldRing(Canvas& c, double radius, double halfWidth);
void enamelBand(Canvas& c, double r0, double r1, Rgb colour, double tone);
void beadRing(Canvas& c, int order, double phase, double radius, double beadRadius);
void gemRing(Canvas& c, int order, double phase, double radius, double gemRadius, Rgb colour, bool collet = true);

// Pointed petals from r0 to r1, enamel shading from base to tip colour,
// a smaller inner petal in the inner colour, all outlined in gold.
struct Petals {
    int order;
    double phase;
    double r0, r1, halfWidth;
    Rgb base, tip, inner;
    double wire;
};
void petalRing(Canvas& c, const Petals& petals, double tone);

// Round lobes overlapping into a scalloped band.
void scallops(Canvas& c, int order, double phase, double radius, double lobe, Rgb colour, double wire, double tone);
// Gold outlines of a ring of circles, crossing each other.
void interlace(Canvas& c, int order, double phase, double a, double b, double wire);
// A ring of overlapping circles in enamel, the overlaps in a second
// colour, with the circles' outlines crossing in gold.
void circleFlower(Canvas& c, int order, double phase, double a, double b, Rgb colour, Rgb overlap, double wire,
                  double tone);
// A faceted star stone in a gold setting.
void starGem(Canvas& c, int order, double phase, double tip, double notch, Rgb colour);
// A gold zigzag between two radii.
void zigzag(Canvas& c, int order, double phase, double tip, double notch, double wire);
// Gold spokes along the sector borders between two radii.
void spokes(Canvas& c, int order, double phase, double r0, double r1, double wire);
