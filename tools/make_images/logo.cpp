#include "tools/make_images/logo.h"

#include <vector>

#include "tools/make_images/geometry.h"

namespace {

// A geometric monoline face drawn from lines and circular arcs. Design
// units: baseline at y = 0, x-height 1, y up; strokes are centre lines.
constexpr double kStroke = 0.095;  // half the stroke width
constexpr double kAscender = 1.4;
constexpr double kTracking = 0.3;
// Widening the letters also thickens their upright strokes, which gives
// the face a little of the contrast of drawn lettering.
constexpr double kWiden = 1.3;
constexpr int kSuper = 8;

struct Stroke {
    bool isArc;
    Vec2 a, b;          // a line from a to b, or an arc's centre in a
    double radius = 0;  // arc only
    double from = 0, to = 0;  // arc only: angles, counter-clockwise
};

struct Glyph {
    double width;
    double kernAfter;
    std::vector<Stroke> strokes;
};

Stroke line(double x0, double y0, double x1, double y1) { return {false, {x0, y0}, {x1, y1}}; }
Stroke arc(double cx, double cy, double r, double from, double to) { return {true, {cx, cy}, {}, r, from, to}; }

double distance(const Stroke& s, Vec2 p)
{
    if (!s.isArc)
        return sdCapsule(p, s.a, s.b, 0);
    Vec2 d = p - s.a;
    double angle = std::atan2(d.y, d.x);
    double t = angle - s.from;
    t -= 2 * kPi * std::floor(t / (2 * kPi));
    if (t <= s.to - s.from)
        return std::fabs(length(d) - s.radius);
    Vec2 start = s.a + Vec2{std::cos(s.from), std::sin(s.from)} * s.radius;
    Vec2 end = s.a + Vec2{std::cos(s.to), std::sin(s.to)} * s.radius;
    return std::min(length(p - start), length(p - end));
}

std::vector<Glyph> word()
{
    const double w = kStroke, h = kAscender, o = 0.5 - kStroke;
    const double ra = 0.33;  // the arches of m
    const double rr = 0.41;  // the shoulder of r
    return {
        {1.1, -0.18, {line(w, h - w, 1.1 - w, h - w), line(0.55, w, 0.55, h - w)}},
        {1.0, 0, {arc(0.5, 0.5, o, 0, 2 * kPi), line(1 - w, w, 1 - w, 1 - w)}},
        {4 * ra + 2 * w, 0,
         {line(w, w, w, 1 - w), arc(w + ra, 1 - w - ra, ra, 0, kPi), line(w + 2 * ra, w, w + 2 * ra, 1 - w - ra),
          arc(w + 3 * ra, 1 - w - ra, ra, 0, kPi), line(w + 4 * ra, w, w + 4 * ra, 1 - w - ra)}},
        {1.0, 0, {line(w, w, w, h - w), arc(0.5, 0.5, o, 0, 2 * kPi)}},
        {1.0, 0, {arc(0.5, 0.5, o, 0, 2 * kPi - 0.75), line(w, 0.5, 1 - w, 0.5)}},
        {w + 1.5 * rr + w, 0, {line(w, w, w, 1 - w), arc(w + rr, 1 - w - rr, rr, kPi / 3, kPi)}},
        {2 * w, 0, {line(w, w, w, h - w)}},
        {1.0, 0, {arc(0.5, 0.5, o, 0, 2 * kPi)}},
    };
}

}  // namespace

std::vector<unsigned char> renderLogo()
{
    std::vector<Glyph> glyphs = word();
    double total = 0;
    std::vector<double> origins;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        origins.push_back(total);
        total += glyphs[i].width + (i + 1 < glyphs.size() ? kTracking + glyphs[i].kernAfter : 0);
    }

    // Fit the ascenders into the strip with a small margin, then centre.
    const double margin = 3;
    double scaleY = (kLogoHeight - 2 * margin) / kAscender;
    double scaleX = std::min(scaleY * kWiden, (kLogoWidth - 2 * margin) / total);
    double left = (kLogoWidth - total * scaleX) / 2;
    double baseline = kLogoHeight - margin;

    std::vector<unsigned char> gray(kLogoWidth * kLogoHeight);
    for (int y = 0; y < kLogoHeight; ++y) {
        for (int x = 0; x < kLogoWidth; ++x) {
            int inside = 0;
            for (int j = 0; j < kSuper; ++j) {
                for (int i = 0; i < kSuper; ++i) {
                    Vec2 p{(x + (i + 0.5) / kSuper - left) / scaleX, (baseline - y - (j + 0.5) / kSuper) / scaleY};
                    double d = 1e9;
                    for (std::size_t g = 0; g < glyphs.size(); ++g)
                        for (const Stroke& s : glyphs[g].strokes)
                            d = std::min(d, distance(s, p - Vec2{origins[g], 0}));
                    inside += d < kStroke;
                }
            }
            gray[y * kLogoWidth + x] = static_cast<unsigned char>(std::lround(255.0 * inside / (kSuper * kSuper)));
        }
    }
    return gray;
}
