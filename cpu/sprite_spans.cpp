#include "cpu/sprite_spans.h"

#include "cpu/frame_plan.h"

#include <algorithm>
#include <cmath>

namespace {

// Columns are kept within this, so that no bound overflows an int.
constexpr double kFar = 1e7;

struct Interval {
    double lo, hi;
};

// Where a x + k >= -slack, slack covering a float evaluation's rounding of
// terms as large as magnitude.
void keepAtLeast(double a, double k, double magnitude, Interval& s)
{
    const double slack = 1e-5 * magnitude + 1e-6;
    if (a == 0.0) {
        if (k < -slack)
            s.hi = s.lo;
        return;
    }
    const double x = (-slack - k) / a;
    if (a > 0.0)
        s.lo = std::max(s.lo, x);
    else
        s.hi = std::min(s.hi, x);
}

// Where |a x + k| <= 1.
void keepWithinOne(double a, double k, double magnitude, Interval& s)
{
    keepAtLeast(a, k + 1.0, magnitude, s);
    keepAtLeast(-a, 1.0 - k, magnitude, s);
}

}  // namespace

ColumnSpan spriteRowSpan(const FramePlan& plan, const SpritePlacement& p, float reach, int row, int left, int right)
{
    const TexturedQuad& q = p.quad;
    if (row < q.top || row >= q.bottom)
        return {left, left};
    const double y = row;
    const double width = std::max(std::abs(left), std::abs(right));
    Interval s{static_cast<double>(std::max(left, q.left)), static_cast<double>(std::min(right, q.right)) - 1.0};
    const PixelMap& m = q.toQuad;
    if (!q.coversView) {
        keepWithinOne(m.xx, m.xy * y + m.x0, std::abs(m.xx) * width + std::abs(m.xy * y) + std::abs(m.x0), s);
        keepWithinOne(m.yx, m.yy * y + m.y0, std::abs(m.yx) * width + std::abs(m.yy * y) + std::abs(m.y0), s);
    }
    if (plan.isClipped)
        for (const PixelPlane& c : plan.copies[p.copy].planes)
            keepAtLeast(c.a, c.b * y + c.c, std::abs(c.a) * width + std::abs(c.b * y) + std::abs(c.c), s);
    if (reach > 0.0f && s.lo <= s.hi) {
        // (A x + B)^2 + (C x + D)^2 <= reach^2, the offsets from the centre.
        const PixelMap& t = q.toTexel;
        const double a = t.xx, b = t.xy * y + t.x0 - p.centreU, c = t.yx, d = t.yy * y + t.y0 - p.centreV;
        const double pp = a * a + c * c, qq = a * b + c * d, ss = b * b + d * d - double{reach} * reach;
        if (pp > 0.0) {
            const double disc = qq * qq - pp * ss;
            if (disc < 0.0)
                return {left, left};
            const double root = std::sqrt(disc);
            s.lo = std::max(s.lo, (-qq - root) / pp);
            s.hi = std::min(s.hi, (-qq + root) / pp);
        } else if (ss > 0.0) {
            return {left, left};
        }
    }
    if (!(s.lo <= s.hi))
        return {left, left};
    // One column more on each side for what the bounds' own rounding misses.
    const int lo = static_cast<int>(std::floor(std::clamp(s.lo, -kFar, kFar))) - 1;
    const int hi = static_cast<int>(std::ceil(std::clamp(s.hi, -kFar, kFar))) + 2;
    return {std::max(lo, std::max(left, q.left)), std::min(hi, std::min(right, q.right))};
}
