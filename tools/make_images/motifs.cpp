/*
 * Builds ornament parts by turning the canvas point into a signed distance, negative inside the
 * shape, and handing that to the enamel, gold and stone painters. Repeated parts first fold the
 * point into one sector, so that a single shape on the x axis stands for the whole ring. Within a
 * part the calls run from back to front, because later material covers earlier. The tone functions
 * stand apart and only give the enamel its brightness.
 */
#include "tools/make_images/motifs.h"

namespace {

double wave(double v) { return 0.5 + 0.5 * std::cos(v); }

}  // namespace

double wavesTone(Vec2 p, double frequency, int order, double amplitude)
{
    // A whole-number order makes the pattern close round the circle, and order 0 leaves plain
    // rings. Crests lie 2 pi / frequency apart, about 0.039 radii for 160.
    return wave(frequency * length(p) + amplitude * std::sin(order * upAngle(p)));
}

double spiralTone(Vec2 p, int order, double twist)
{
    return wave(order * upAngle(p) + twist * length(p));
}

double basketTone(Vec2 p, int order, double twist)
{
    double a = order * upAngle(p), r = twist * length(p);
    // Two opposite spirals multiplied are dark wherever either one is. The root equals half of
    // |cos a + cos r|, so the result stays within 0 to 1.
    return std::sqrt(wave(a + r) * wave(a - r));
}

void bezel(Canvas& c, double width, int beads)
{
    double r = c.r();
    if (r < 1 - 2.2 * width)
        return;
    // With width 0.045 the enamel starts at 0.901, the gold covers 0.955 to 1 and the beads about
    // 0.908 to 0.953, just clear of the gold.
    enamelBand(c, 1 - 2.2 * width, 1, hexColour(0x1a0c04), 0.5);
    goldRing(c, 1 - width / 2, width / 2);
    beadRing(c, beads, 0, 1 - width * 1.55, width * 0.5);
}

void goldRing(Canvas& c, double radius, double halfWidth)
{
    goldWire(c, c.r() - radius, halfWidth);
}

void enamelBand(Canvas& c, double r0, double r1, Rgb colour, double tone)
{
    enamel(c, std::fabs(c.r() - (r0 + r1) / 2) - (r1 - r0) / 2, colour, tone);
}

void beadRing(Canvas& c, int order, double phase, double radius, double beadRadius)
{
    if (std::fabs(c.r() - radius) > beadRadius + c.pixel)
        return;
    goldBead(c, foldSector(c.p, order, phase), {radius, 0}, beadRadius);
}

void gemRing(Canvas& c, int order, double phase, double radius, double gemRadius, Rgb colour, bool collet)
{
    if (std::fabs(c.r() - radius) > gemRadius * 1.4 + c.pixel)
        return;
    cabochon(c, foldSector(c.p, order, phase), {radius, 0}, gemRadius, colour, collet);
}

void petalRing(Canvas& c, const Petals& f, double tone)
{
    double r = c.r();
    if (r < f.r0 - f.wire - c.pixel || r > f.r1 + f.wire + c.pixel)
        return;
    Vec2 q = foldSector(c.p, f.order, f.phase);
    double outer = sdLens(q, f.r0, f.r1, f.halfWidth);
    double along = clamp01((q.x - f.r0) / (f.r1 - f.r0));
    enamel(c, outer, mix(f.base, f.tip, smoothstep(0.1, 0.95, along)), tone);
    double len = f.r1 - f.r0;
    // The inner petal is shortened more at the tip than at the base: from 0.21 to 0.79 it becomes
    // about 0.314 to 0.616.
    double inner = sdLens(q, f.r0 + 0.18 * len, f.r1 - 0.3 * len, f.halfWidth * 0.45);
    enamel(c, inner, f.inner, 0.6 + 0.4 * tone);
    goldWire(c, inner, f.wire * 0.6);
    goldWire(c, outer, f.wire);
}

void scallops(Canvas& c, int order, double phase, double radius, double lobe, Rgb colour, double wire, double tone)
{
    if (std::fabs(c.r() - radius) > lobe + wire + c.pixel)
        return;
    double sd = sdCircleRing(foldSector(c.p, order, phase), order, radius, lobe);
    enamel(c, sd, colour, tone);
    goldWire(c, sd, wire);
}

void interlace(Canvas& c, int order, double phase, double a, double b, double wire)
{
    Vec2 q = foldSector(c.p, order, phase);
    double step = 2 * kPi / order;
    // Circles of neighbouring sectors reach into this one, so three centres are tried. They lie on
    // one side only, which relies on the folded point being on that side. Where wires cross, the
    // later one rides over the earlier, since goldWire adds to the height already there.
    for (int k = 0; k <= 2; ++k) {
        Vec2 centre{a * std::cos(k * step), a * std::sin(k * step)};
        goldWire(c, length(q - centre) - b, wire);
    }
}

void circleFlower(Canvas& c, int order, double phase, double a, double b, Rgb colour, Rgb overlap, double wire,
                  double tone)
{
    if (c.r() > a + b + wire + c.pixel)
        return;
    Vec2 q = foldSector(c.p, order, phase);
    enamel(c, sdCircleRing(q, order, a, b), colour, tone);
    enamel(c, sdCircleRing(q, order, a, b, true), overlap, 0.65 + 0.35 * tone);
    interlace(c, order, phase, a, b, wire);
}

void starGem(Canvas& c, int order, double phase, double tip, double notch, Rgb colour)
{
    if (c.r() > tip + 0.05)
        return;
    Vec2 q = foldSector(c.p, order, phase);
    double sd = sdStarPoint(q, order, tip, notch);
    // Two pixels is the least width that keeps the setting visible: a radius of 119 pixels gives
    // about 0.017, while at 242 the fixed 0.012 wins.
    double setting = std::max(0.012, 2 * c.pixel);
    goldPlate(c, sd - setting, setting);
    facetedGem(c, sd, 0.5, colour);
}

void zigzag(Canvas& c, int order, double phase, double tip, double notch, double wire)
{
    double r = c.r();
    if (r < notch - wire - c.pixel || r > tip + wire + c.pixel)
        return;
    goldWire(c, sdStarPoint(foldSector(c.p, order, phase), order, tip, notch), wire);
}

void spokes(Canvas& c, int order, double phase, double r0, double r1, double wire)
{
    double r = c.r();
    if (r < r0 || r > r1)
        return;
    Vec2 q = foldSector(c.p, order, phase);
    // Order 36 gives 5 degrees, so spokes fall midway between motifs of the same order and phase.
    double half = kPi / order;
    // Distance to the sector's border ray.
    double d = std::fabs(q.x * std::sin(half) - q.y * std::cos(half));
    goldWire(c, d, wire);
}
