#include "tools/make_images/ornaments.h"

#include <atomic>
#include <thread>

#include "tools/make_images/relief.h"

namespace {

// Samples per pixel along each axis.
constexpr int kSuper = 4;
// The colour runs on a little past the rim, so that filtering the
// texture never mixes black into the edge the mask lets through.
constexpr double kBleedPixels = 3;
// The mask's rim fades over this many pixels: smoother under filtering,
// and the JPEG rings less round a soft edge than round a hard one.
constexpr double kRimPixels = 2;

struct Placement {
    double cx, cy, radius;
};

// Centres of the tiles the sprites cut, and a radius leaving a margin of
// black around each rosette.
const Placement kPlaces[7] = {
    {128, 128, 119}, {384, 128, 119}, {128, 384, 119}, {384, 384, 119},
    {768, 256, 242}, {256, 768, 242}, {768, 768, 242},
};

Surface paint(Design design, Vec2 p, double pixel)
{
    Canvas c{p, pixel, {}};
    design(c);
    // The whole piece is gently convex, like a brooch.
    c.s.height += 0.05 * (1 - dot(p, p));
    return c.s;
}

double toDisplay(double linear)
{
    // A soft shoulder keeps the hottest highlights from clipping flat.
    double v = linear < 0.8 ? linear : 0.8 + 0.2 * (1 - std::exp(-(linear - 0.8) / 0.2));
    return std::pow(clamp01(v), 1 / 2.2);
}

struct Pixel {
    Rgb colour;
    double alpha = 0;
};

Pixel renderPixel(const Placement& at, Design design, int x, int y)
{
    double pixel = 1 / at.radius;
    double sample = pixel / kSuper;
    double rimInside = 1 - 0.5 * pixel;
    Pixel out;
    for (int j = 0; j < kSuper; ++j) {
        for (int i = 0; i < kSuper; ++i) {
            Vec2 p{(x + (i + 0.5) / kSuper - at.cx) * pixel, (y + (j + 0.5) / kSuper - at.cy) * pixel};
            double r = length(p);
            out.alpha += coverage(r - 1, kRimPixels * pixel);
            double cover = coverage(r - 1 - kBleedPixels * pixel, sample);
            if (cover <= 0)
                continue;
            if (r > rimInside)
                p = p * (rimInside / r);
            double step = 0.5 * pixel;
            Surface s = paint(design, p, pixel);
            Surface right = paint(design, p + Vec2{step, 0}, pixel);
            Surface down = paint(design, p + Vec2{0, step}, pixel);
            out.colour = out.colour + shade(s, right, down, step) * cover;
        }
    }
    double n = kSuper * kSuper;
    out.colour = out.colour * (1 / n);
    out.alpha /= n;
    return out;
}

unsigned char toByte(double v) { return static_cast<unsigned char>(std::lround(clamp01(v) * 255)); }

}  // namespace

void renderOrnaments(std::vector<unsigned char>& rgb, std::vector<unsigned char>& mask)
{
    rgb.assign(kSheetSide * kSheetSide * 3, 0);
    mask.assign(kSheetSide * kSheetSide, 0);
    const Design* designs = rosetteDesigns();

    // Rows are shared out among threads; each pixel depends on nothing
    // else, so the result is the same whatever the order.
    std::atomic<int> nextRow{0};
    auto work = [&] {
        for (int y; (y = nextRow++) < kSheetSide;) {
            for (int k = 0; k < 7; ++k) {
                const Placement& at = kPlaces[k];
                double reach = at.radius + kBleedPixels + 1;
                if (y < at.cy - reach || y > at.cy + reach)
                    continue;
                int x0 = static_cast<int>(at.cx - reach), x1 = static_cast<int>(at.cx + reach);
                for (int x = x0; x <= x1; ++x) {
                    Pixel px = renderPixel(at, designs[k], x, y);
                    unsigned char* out = &rgb[(y * kSheetSide + x) * 3];
                    out[0] = toByte(toDisplay(px.colour.r));
                    out[1] = toByte(toDisplay(px.colour.g));
                    out[2] = toByte(toDisplay(px.colour.b));
                    mask[y * kSheetSide + x] = toByte(px.alpha);
                }
            }
        }
    };
    unsigned count = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < count; ++i)
        threads.emplace_back(work);
    for (auto& t : threads)
        t.join();
}
