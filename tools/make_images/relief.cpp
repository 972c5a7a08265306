/*
 * Paints materials onto one canvas point and lights the result. Each painter turns a distance into
 * a height and a coverage, and Canvas::lay blends them over what is there, so the order of calls
 * decides what shows. Gold wire adds its height to the relief below, while the other materials
 * replace it. shade runs last, on three finished surfaces, and takes the slope from their height
 * differences.
 */
#include "tools/make_images/relief.h"

namespace {

const Rgb kGold = hexColour(0xf2bc48);
const Rgb kWhite{1, 1, 1};

// Towards the light: upper left, y down.
const double kLx = -0.48, kLy = -0.62, kLz = 0.62;

}  // namespace

Rgb hexColour(unsigned rgb)
{
    // The exponent 2.2 is undone by toDisplay in ornaments.cpp, so the two must change together.
    auto lin = [](unsigned v) { return std::pow(v / 255.0, 2.2); };
    return {lin(rgb >> 16 & 255), lin(rgb >> 8 & 255), lin(rgb & 255)};
}

void Canvas::lay(double cover, const Surface& top)
{
    if (cover <= 0)
        return;
    // Blending all fields by the same cover keeps gold plus gem at 1 or less: half a cover of gold
    // over enamel gives gold 0.5 and leaves 0.5 enamel.
    s.albedo = mix(s.albedo, top.albedo, cover);
    s.height = mix(s.height, top.height, cover);
    s.gold = mix(s.gold, top.gold, cover);
    s.gem = mix(s.gem, top.gem, cover);
}

void enamel(Canvas& c, double sd, Rgb colour, double tone)
{
    if (sd > c.pixel)
        return;
    // Each cell is filled a little proud, so its glass catches the light
    // near the edges.
    double h = 0.012 * std::sqrt(clamp01(-sd / 0.05));
    c.lay(coverage(sd, c.pixel), {colour * (0.35 + 0.65 * tone), h, 0, 0});
}

void goldWire(Canvas& c, double sd, double halfWidth)
{
    double d = std::fabs(sd);
    if (d > halfWidth + c.pixel)
        return;
    // The clamp keeps the root real in the blended pixel outside the wire. The profile is a half
    // circle: at 0.6 of the half width the height is 0.8 of it.
    double t = std::min(d / halfWidth, 1.0);
    double h = c.s.height + halfWidth * std::sqrt(1 - t * t);
    c.lay(coverage(d - halfWidth, c.pixel), {kGold, h, 1, 0});
}

void goldPlate(Canvas& c, double sd, double rim)
{
    if (sd > c.pixel)
        return;
    // t is 1 at the edge and 0 from one rim width inwards, so the plate rises to 0.6 rim and then
    // stays flat.
    double t = 1 - std::min(-sd / rim, 1.0);
    double h = rim * std::sqrt(std::max(0.0, 1 - t * t)) * 0.6;
    c.lay(coverage(sd, c.pixel), {kGold, h, 1, 0});
}

void cabochon(Canvas& c, Vec2 q, Vec2 centre, double radius, Rgb colour, bool collet)
{
    double d = length(q - centre);
    double rim = collet ? std::max(radius * 0.18, 1.2 * c.pixel) : 0;
    if (d > radius + 2 * rim + c.pixel)
        return;
    // The wire is centred one rim outside the stone and so covers radius to radius + 2 rim. The
    // stone comes second and takes back its own disc.
    if (collet)
        goldWire(c, d - radius - rim, rim);
    double t = std::min(d / radius, 1.0);
    double h = radius * 0.7 * std::sqrt(1 - t * t);
    c.lay(coverage(d - radius, c.pixel), {colour, h, 0, 1});
}

void goldBead(Canvas& c, Vec2 q, Vec2 centre, double radius)
{
    // A distance to a point has no negative side, so the wire profile closes into a dome.
    goldWire(c, length(q - centre), radius);
}

void facetedGem(Canvas& c, double sd, double depth, Rgb colour)
{
    if (sd > c.pixel)
        return;
    // Height grows linearly with depth, so the slope is constant wherever the distance field is
    // linear, which gives flat facets.
    c.lay(coverage(sd, c.pixel), {colour, depth * std::max(-sd, 0.0), 0, 1});
}

Rgb shade(const Surface& s, const Surface& right, const Surface& down, double step)
{
    // The step must be the spacing at which the neighbours were painted, or the slopes come out
    // scaled. A flat surface gives the normal (0, 0, 1).
    double nx = -(right.height - s.height) / step;
    double ny = -(down.height - s.height) / step;
    double len = std::sqrt(nx * nx + ny * ny + 1);
    nx /= len, ny /= len;
    double nz = 1 / len;

    double diffuse = std::max(0.0, nx * kLx + ny * kLy + nz * kLz);
    // This is the half vector between the light and a viewer straight above.
    double hx = kLx, hy = kLy, hz = kLz + 1;
    double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    double nh = std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl);

    Rgb enamelLit = s.albedo * (0.45 + 0.55 * diffuse) + kWhite * (0.5 * std::pow(nh, 90));

    // Gold mirrors a bright sky at the upper left and a dark room below.
    double rz = 2 * nz * nz - 1, rx = 2 * nz * nx, ry = 2 * nz * ny;
    double sky = smoothstep(-0.3, 0.95, rx * kLx + ry * kLy + rz * kLz);
    Rgb shine = mix(s.albedo, kWhite, 0.6);
    Rgb goldLit = s.albedo * (0.08 + 1.05 * sky) + shine * (0.9 * std::pow(nh, 36));

    // Light passes through a stone and leaves on the side away from the lamp.
    double glow = clamp01(0.45 - 1.6 * (nx * kLx + ny * kLy));
    // A flat stone has glow 0.45, which lights its colour by about 0.5.
    Rgb gemLit = s.albedo * (0.2 + 1.5 * glow * glow) + kWhite * (1.1 * std::pow(nh, 70));

    double enamelWeight = std::max(0.0, 1 - s.gold - s.gem);
    return enamelLit * enamelWeight + goldLit * s.gold + gemLit * s.gem;
}
