#include "cpu/sprite_spans.h"

#include "cpu/frame_plan.h"

#include <algorithm>
#include <cmath>

namespace {

// Columns are kept within this, so that no bound overflows an int.
constexpr double kFar = 1e7;

// Rounded toward zero: never more than one from its floor, which the
// margins below allow for.
int column(double x)
{
    return static_cast<int>(std::min(std::max(x, -kFar), kFar));
}

// Where a x + b y + c >= 0, as float evaluations of it find.
void add(SpriteRows& rows, double a, double b, double c, double width, double height)
{
    // A float evaluation's rounding of terms this large, many times over.
    const double slack = 1e-5 * (std::abs(a) * width + std::abs(b) * height + std::abs(c)) + 1e-6;
    if (a != 0.0) {
        const RowBound wide{(-slack - c) / a, -b / a}, sure{(slack - c) / a, -b / a};
        if (a > 0.0) {
            rows.lower[rows.nbrLower] = wide;
            rows.sureLower[rows.nbrLower++] = sure;
        } else {
            rows.upper[rows.nbrUpper] = wide;
            rows.sureUpper[rows.nbrUpper++] = sure;
        }
    } else if (b != 0.0) {
        // A bound on the rows alone, with the margins of the columns' ones.
        const double wide = (-slack - c) / b, sure = (slack - c) / b;
        if (b > 0.0) {
            rows.top = std::max(rows.top, column(wide) - 2);
            rows.sureTop = std::max(rows.sureTop, column(sure) + 2);
        } else {
            rows.bottom = std::min(rows.bottom, column(wide) + 3);
            rows.sureBottom = std::min(rows.sureBottom, column(sure) - 1);
        }
    } else if (c < slack) {
        rows.sureBottom = rows.sureTop;
        if (c < -slack)
            rows.bottom = rows.top;
    }
}

// Only the rows where every lower bound lies below every upper one (each
// pair's difference is linear in the row, so each pair bounds the rows),
// with room for the margins the spans are widened by.
void keepRowsWithColumns(SpriteRows& rows)
{
    constexpr double kMargin = 8.0;
    const RowBound left{static_cast<double>(rows.left), 0.0}, right{rows.right - 1.0, 0.0};
    for (int i = -1; i < rows.nbrLower; ++i)
        for (int j = -1; j < rows.nbrUpper; ++j) {
            const RowBound& lo = i < 0 ? left : rows.lower[i];
            const RowBound& hi = j < 0 ? right : rows.upper[j];
            // lo.at + lo.perRow y <= hi.at + hi.perRow y + margin
            const double k = lo.perRow - hi.perRow, c = hi.at - lo.at + kMargin;
            if (k > 0.0)
                rows.bottom = std::min(rows.bottom, column(c / k) + 3);
            else if (k < 0.0)
                rows.top = std::max(rows.top, column(c / k) - 2);
            else if (c < 0.0)
                rows.bottom = rows.top;
        }
}

// The rows a circle spans, where (q1 y + q0)^2 - p (s2 y^2 + s1 y + s0) >= 0.
void circleRows(const SpriteRows& rows, double s0, int& top, int& bottom)
{
    const double e2 = rows.q1 * rows.q1 - rows.p * rows.s2, e1 = 2.0 * rows.q1 * rows.q0 - rows.p * rows.s1;
    const double e0 = rows.q0 * rows.q0 - rows.p * s0, disc = e1 * e1 - 4.0 * e2 * e0;
    if (e2 < 0.0 && disc >= 0.0) {
        const double root = std::sqrt(disc), y0 = (-e1 + root) / (2.0 * e2), y1 = (-e1 - root) / (2.0 * e2);
        top = std::max(top, column(std::min(y0, y1)) - 2);
        bottom = std::min(bottom, column(std::max(y0, y1)) + 3);
    }
}

// Whether a circle (given by its s0) holds the rectangle round the block's
// columns and rows, three more on each side: then its chord passes every row
// of the block by more than the rounding.
bool holdsBlock(const SpriteRows& rows, double s0)
{
    const double xs[2] = {rows.left - 3.0, rows.right + 2.0}, ys[2] = {rows.top - 3.0, rows.bottom + 2.0};
    for (double x : xs)
        for (double y : ys)
            if (!(rows.p * x * x + 2.0 * (rows.q1 * y + rows.q0) * x + (rows.s2 * y + rows.s1) * y + s0 <= 0.0))
                return false;
    return true;
}

// Bounds that bind nowhere in the block's rows (a sprite or a wedge much
// larger than the block) are dropped: they cost every row for nothing.
void dropLooseBounds(SpriteRows& rows)
{
    const double y0 = rows.top, y1 = rows.bottom - 1.0;
    auto at = [&](const RowBound& b, double y) { return b.at + b.perRow * y; };
    int n = 0;
    for (int i = 0; i < rows.nbrLower; ++i) {
        const RowBound &wide = rows.lower[i], &sure = rows.sureLower[i];
        if (std::max({at(wide, y0), at(wide, y1), at(sure, y0), at(sure, y1)}) > rows.left - 4.0) {
            rows.lower[n] = wide;
            rows.sureLower[n++] = sure;
        }
    }
    rows.nbrLower = n;
    n = 0;
    for (int i = 0; i < rows.nbrUpper; ++i) {
        const RowBound &wide = rows.upper[i], &sure = rows.sureUpper[i];
        if (std::min({at(wide, y0), at(wide, y1), at(sure, y0), at(sure, y1)}) < rows.right + 3.0) {
            rows.upper[n] = wide;
            rows.sureUpper[n++] = sure;
        }
    }
    rows.nbrUpper = n;
}

}  // namespace

void prepareSpriteRows(const FramePlan& plan, const SpritePlacement& p, float reach, float core, int left, int top,
                       int right, int bottom, SpriteRows& rows)
{
    const TexturedQuad& q = p.quad;
    rows.top = std::max(top, q.top);
    rows.bottom = std::min(bottom, q.bottom);
    rows.left = std::max(left, q.left);
    rows.right = std::min(right, q.right);
    rows.sureTop = rows.top;
    rows.sureBottom = rows.bottom;
    rows.nbrLower = rows.nbrUpper = 0;
    const double width = std::max(std::abs(left), std::abs(right));
    const double height = std::max(std::abs(top), std::abs(bottom));
    if (!q.coversView) {
        const PixelMap& m = q.toQuad;
        add(rows, m.xx, m.xy, m.x0 + 1.0, width, height);    // u >= -1
        add(rows, -m.xx, -m.xy, 1.0 - m.x0, width, height);  // u <= 1
        add(rows, m.yx, m.yy, m.y0 + 1.0, width, height);
        add(rows, -m.yx, -m.yy, 1.0 - m.y0, width, height);
    }
    if (plan.isClipped)
        for (const PixelPlane& c : plan.copies[p.copy].planes)
            add(rows, c.a, c.b, c.c, width, height);
    keepRowsWithColumns(rows);
    rows.hasReach = reach > 0.0f;
    rows.hasCore = core > 0.0f;
    if (rows.hasReach || rows.hasCore) {
        // (a x + b1 y + b0)^2 + (c x + d1 y + d0)^2 <= reach^2: the offsets
        // from the tile's centre.
        const PixelMap& t = q.toTexel;
        const double a = t.xx, b1 = t.xy, b0 = t.x0 - p.centreU, c = t.yx, d1 = t.yy, d0 = t.y0 - p.centreV;
        rows.p = a * a + c * c;
        rows.inverseP = rows.p > 0.0 ? 1.0 / rows.p : 0.0;
        rows.q1 = a * b1 + c * d1;
        rows.q0 = a * b0 + c * d0;
        rows.s2 = b1 * b1 + d1 * d1;
        rows.s1 = 2.0 * (b1 * b0 + d1 * d0);
        rows.s0 = b0 * b0 + d0 * d0 - double{reach} * reach;
        rows.s0Core = b0 * b0 + d0 * d0 - double{core} * core;
    } else {
        rows.p = rows.inverseP = rows.q1 = rows.q0 = rows.s2 = rows.s1 = rows.s0 = rows.s0Core = 0.0;
    }
    if (rows.hasReach)
        circleRows(rows, rows.s0, rows.top, rows.bottom);
    rows.coreTop = rows.top;
    rows.coreBottom = rows.hasCore ? rows.bottom : rows.top;
    if (rows.hasCore)
        circleRows(rows, rows.s0Core, rows.coreTop, rows.coreBottom);
    rows.isCoreWhole = false;
    if (rows.top >= rows.bottom || rows.left >= rows.right)
        return;
    dropLooseBounds(rows);
    if (rows.hasReach && holdsBlock(rows, rows.s0))
        rows.hasReach = false;
    rows.isCoreWhole = rows.hasCore && holdsBlock(rows, rows.s0Core);
}

RowSpan spriteRowSpan(const SpriteRows& rows, int row)
{
    const RowSpan none{rows.left, rows.left, rows.left, rows.left, rows.left, rows.left};
    if (row < rows.top || row >= rows.bottom || rows.left >= rows.right)
        return none;
    const double y = row;
    double lo = rows.left, hi = rows.right - 1.0, sureLo = lo, sureHi = hi;
    for (int i = 0; i < rows.nbrLower; ++i) {
        lo = std::max(lo, rows.lower[i].at + rows.lower[i].perRow * y);
        sureLo = std::max(sureLo, rows.sureLower[i].at + rows.sureLower[i].perRow * y);
    }
    for (int i = 0; i < rows.nbrUpper; ++i) {
        hi = std::min(hi, rows.upper[i].at + rows.upper[i].perRow * y);
        sureHi = std::min(sureHi, rows.sureUpper[i].at + rows.sureUpper[i].perRow * y);
    }
    if (!(lo <= hi))
        return none;
    const double q = rows.q1 * y + rows.q0, offsets = (rows.s2 * y + rows.s1) * y;
    if (rows.hasReach) {
        const double s = offsets + rows.s0;
        if (rows.p > 0.0) {
            const double disc = q * q - rows.p * s;
            if (disc < 0.0)
                return none;
            const double root = std::sqrt(disc);
            lo = std::max(lo, (-q - root) * rows.inverseP);
            hi = std::min(hi, (-q + root) * rows.inverseP);
        } else if (s > 0.0) {
            return none;
        }
    }
    if (!(lo <= hi))
        return none;
    // A column more on each side for what the bounds' own rounding misses.
    RowSpan span;
    span.lo = std::max(column(lo) - 2, rows.left);
    span.hi = std::min(column(hi) + 3, rows.right);
    const bool isSureRow = row >= rows.sureTop && row < rows.sureBottom;
    span.sureLo = column(sureLo) + 2;
    span.sureHi = isSureRow ? std::min(column(sureHi) - 1, span.hi) : span.sureLo;
    span.opaqueLo = span.opaqueHi = span.lo;
    if (rows.isCoreWhole) {
        span.opaqueLo = std::max(span.sureLo, span.lo);
        span.opaqueHi = std::max(span.opaqueLo, std::min(span.sureHi, span.hi));
    } else if (row >= rows.coreTop && row < rows.coreBottom && rows.p > 0.0 && span.sureLo < span.sureHi) {
        const double disc = q * q - rows.p * (offsets + rows.s0Core);
        if (disc > 0.0) {
            const double root = std::sqrt(disc);
            // Rounded toward zero, the ends move in by a column and a bit.
            span.opaqueLo = std::max({column((-q - root) * rows.inverseP) + 2, span.sureLo, span.lo});
            span.opaqueHi =
                std::max(span.opaqueLo, std::min({column((-q + root) * rows.inverseP) - 1, span.sureHi, span.hi}));
        }
    }
    return span;
}

