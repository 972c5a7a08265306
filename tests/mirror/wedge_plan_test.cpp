#include "mirror/mirror_state.h"
#include "mirror/wedge_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The plan as text: one word per copy, "<i>p" for a plain copy and "<i>m"
// for a mirrored one turned by i wedges, "*" when cut by the partial planes.
std::string describe(const WedgePlan& plan, float angle)
{
    std::string text;
    for (int p = 0; p < plan.nbrPasses; ++p) {
        const WedgePass& pass = plan.passes[p];
        const int i = static_cast<int>(std::lround(pass.rotation / angle));
        EXPECT_EQ(pass.rotation, static_cast<float>(i * static_cast<double>(angle)));
        for (int c = 0; c < pass.nbrCopies; ++c) {
            if (!text.empty())
                text += ' ';
            text += std::to_string(i) + (pass.copies[c].isMirrored ? "m" : "p");
            if (pass.copies[c].planes == PlanePair::Partial)
                text += '*';
        }
    }
    return text;
}

struct ReplicationCase {
    const char* name;
    float angle;
    bool isMirrored;
    int nbrRef;
    bool isClipped;
    const char* copies;
};

TEST(WedgePlan, ReplicatesOneWedgeRoundTheCircle)
{
    const ReplicationCase cases[] = {
        {"24 whole", 15.0f, true, 24, true,
         "0p 0m 2p 2m 4p 4m 6p 6m 8p 8m 10p 10m 12p 12m 14p 14m 16p 16m 18p 18m 20p 20m 22p 22m"},
        {"7, odd, partial", 55.0f, true, 7, true, "0p 0m 2p 2m 4p 4m 6m*"},
        {"8, even, partial", 50.0f, true, 8, true, "0p 0m 2p 2m 4p 4m 6p* 6m"},
        {"mirrors off", 50.0f, false, 8, false, "0p"},
        {"mirrors off, whole", 15.0f, false, 24, false, "0p"},
    };
    for (const ReplicationCase& c : cases) {
        SCOPED_TRACE(c.name);
        MirrorState ms;
        ms.setAngle(c.angle);
        ms.isMirrored = c.isMirrored;
        ASSERT_EQ(ms.nbrRef, c.nbrRef);
        WedgePlan plan;
        planWedges(ms, plan);
        EXPECT_EQ(plan.isClipped, c.isClipped);
        EXPECT_EQ(describe(plan, c.angle), c.copies);
        // drawWedges draws the sprites once per copy.
        EXPECT_EQ(plan.nbrCopies(), c.isMirrored ? c.nbrRef : 1);
    }
}

// Directions, in degrees, that pass both clip planes of one copy, worked out
// from the planes and the copy's own turn and mirror.
struct Sector {
    double start;
    double width;
};

double normalAngle(const double plane[4], float rotation, bool isMirrored)
{
    const double x = isMirrored ? -plane[0] : plane[0];
    const double turn = rotation * (M_PI / 180.0);
    const double wx = x * std::cos(turn) - plane[1] * std::sin(turn);
    const double wy = x * std::sin(turn) + plane[1] * std::cos(turn);
    return std::atan2(wy, wx) * (180.0 / M_PI);
}

double wrap(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

Sector sectorOf(const MirrorState& ms, float rotation, const WedgeCopy& copy)
{
    const bool partial = copy.planes == PlanePair::Partial;
    // A plane passes the half circle of directions within 90 degrees of its normal.
    const double s1 = normalAngle(partial ? ms.partialStartPlane : ms.startPlane, rotation,
                                  copy.isMirrored) - 90.0;
    const double s2 = normalAngle(partial ? ms.partialEndPlane : ms.endPlane, rotation,
                                  copy.isMirrored) - 90.0;
    const double delta = wrap(s2 - s1);
    if (delta < 180.0)
        return {wrap(s2), 180.0 - delta};
    return {wrap(s1), delta - 180.0};
}

std::vector<float> anglesAcrossTheRange()
{
    std::vector<float> angles;
    for (double r = 4.0; r <= 94.0; r += 0.0173)
        angles.push_back(static_cast<float>(360.0 / r));
    for (int n = 4; n <= 94; ++n) {
        angles.push_back(static_cast<float>(360.0 / n));
        angles.push_back(static_cast<float>(360.0 / (n + 0.0005)));  // whole, tiny gap
        angles.push_back(static_cast<float>(360.0 / (n - 1e-6)));    // a hair below whole
        angles.push_back(static_cast<float>(360.0 / (n + 0.0012)));  // a very thin partial
    }
    angles.push_back(51.428574f);
    return angles;
}

TEST(WedgePlan, CopiesCoverEveryDirectionExactlyOnce)
{
    for (const float angle : anglesAcrossTheRange()) {
        MirrorState ms;
        ms.setAngle(angle);
        ms.isMirrored = true;
        WedgePlan plan;
        planWedges(ms, plan);
        std::vector<Sector> sectors;
        for (int p = 0; p < plan.nbrPasses; ++p)
            for (int c = 0; c < plan.passes[p].nbrCopies; ++c)
                sectors.push_back(sectorOf(ms, plan.passes[p].rotation, plan.passes[p].copies[c]));
        ASSERT_EQ(static_cast<int>(sectors.size()), ms.nbrRef) << "angle " << angle;
        std::sort(sectors.begin(), sectors.end(),
                  [](const Sector& a, const Sector& b) { return a.start < b.start; });
        // Each copy must begin where the one before it ends: no overlap, and
        // no gap wider than a thousandth of a wedge.
        const double allowedGap = 0.001 * angle;
        const double rounding = 5e-4;
        for (size_t k = 0; k < sectors.size(); ++k) {
            const Sector& cur = sectors[k];
            const Sector& next = sectors[(k + 1) % sectors.size()];
            const double nextStart = k + 1 < sectors.size() ? next.start : next.start + 360.0;
            const double gap = nextStart - (cur.start + cur.width);
            ASSERT_GT(cur.width, 0.0) << "angle " << angle;
            ASSERT_GE(gap, -rounding) << "overlap at " << cur.start << ", angle " << angle;
            ASSERT_LE(gap, allowedGap + rounding) << "gap at " << cur.start << ", angle " << angle;
        }
    }
}

}  // namespace
