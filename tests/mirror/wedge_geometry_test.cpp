/*
 * Checks what MirrorState::setAngle derives from a wedge angle: the number of copies that close
 * the circle, the outer edge, and the clip planes of the full wedge and of the narrower one that
 * may fill the rest. A table covers typical angles with rounded values; the tests after it take
 * quotients just beside a whole number and one object set several times. The last test covers the
 * small vector helpers.
 */
#include "mirror/mirror_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

struct WedgeCase {
    float angle;
    float reflections;
    int nbrRef;
    bool isPartial;
    double edgeLength;
    double endPlane[2];
    double partialStart[2];  // only when isPartial
    double partialEnd[2];
};

const WedgeCase kCases[] = {
    {15.0f, 24.0f, 24, false, 1.044210, {-0.965926, -0.258817}, {}, {}},
    {36.0f, 10.0f, 10, false, 2.472135, {-0.809019, -0.587783}, {}, {}},
    {50.0f, 7.2f, 8, true, 3.380945, {-0.642790, -0.766042}, {1.0, 0.0}, {-0.984808, -0.173646}},
    {55.0f, 6.545455f, 7, true, 3.693987, {-0.573579, -0.819150}, {0.906310, 0.422614}, {-0.573579, -0.819150}},
    {90.0f, 4.0f, 4, false, 5.656852, {-0.000004, -1.000000}, {}, {}},
};

class WedgeTable : public ::testing::TestWithParam<WedgeCase> {};

TEST_P(WedgeTable, DerivesTheWedgeFromItsAngle)
{
    const WedgeCase& c = GetParam();
    MirrorState ms;
    ms.setAngle(c.angle);
    EXPECT_EQ(ms.angle, c.angle);
    EXPECT_EQ(ms.nextAngle, c.angle);
    EXPECT_NEAR(ms.nbrReflections, c.reflections, 1e-5);
    EXPECT_EQ(ms.nbrRef, c.nbrRef);
    EXPECT_EQ(ms.isPartial, c.isPartial);
    EXPECT_NEAR(ms.edgeLength, c.edgeLength, 2e-6);
    // The edge is a chord of a circle of radius 4, so 90 degrees gives 8 * 0.707107 = 5.656854.
    // The table has 5.656852, hence the wider tolerance here.
    EXPECT_NEAR(ms.edgeLength, 8.0 * std::sin(c.angle / 2.0 * M_PI / 180.0), 1e-5);
    EXPECT_NEAR(ms.edgeStart.x, -0.0000152111, 1e-9);
    EXPECT_FLOAT_EQ(ms.edgeStart.y, -4.0f);
    EXPECT_EQ(ms.startPlane[0], 1.0);
    EXPECT_EQ(ms.startPlane[1], 0.0);
    EXPECT_NEAR(ms.endPlane[0], c.endPlane[0], 1e-6);
    EXPECT_NEAR(ms.endPlane[1], c.endPlane[1], 1e-6);
    EXPECT_EQ(ms.endPlane[2], 0.0);
    EXPECT_EQ(ms.endPlane[3], 0.0);
    if (c.isPartial) {
        EXPECT_NEAR(ms.partialStartPlane[0], c.partialStart[0], 1e-6);
        EXPECT_NEAR(ms.partialStartPlane[1], c.partialStart[1], 1e-6);
        EXPECT_NEAR(ms.partialEndPlane[0], c.partialEnd[0], 1e-6);
        EXPECT_NEAR(ms.partialEndPlane[1], c.partialEnd[1], 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, WedgeTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WedgeCase>& info) {
                             // gtest needs unique names; the cast drops the fraction, so two
                             // angles with the same whole degrees would clash.
                             return "Degrees" + std::to_string(static_cast<int>(info.param.angle));
                         });

TEST(WedgeGeometry, EdgeEndOfTheStartingWedge)
{
    MirrorState ms;
    ms.setAngle(15.0f);
    EXPECT_NEAR(ms.edgeEnd.x, 1.035262, 1e-6);
    EXPECT_NEAR(ms.edgeEnd.y, -3.863707, 1e-6);
    EXPECT_EQ(ms.edgeEnd.z, 0.0f);
}

TEST(WedgeGeometry, AngleJustAboveAWholeDivisorClosesWithAMirroredPartialWedge)
{
    // The float just above 360 / 7: the quotient falls a hair below 7.
    const float a = std::nextafter(360.0f / 7.0f, 100.0f);
    ASSERT_LT(360.0 / a, 7.0);
    MirrorState ms;
    ms.setAngle(a);
    EXPECT_EQ(ms.nbrRef, 7);
    EXPECT_TRUE(ms.isPartial);
    EXPECT_LT(ms.nbrReflections, 7.0f);
    // Odd count: the narrow wedge ends on the second edge, which it shares.
    EXPECT_EQ(std::memcmp(ms.partialEndPlane, ms.endPlane, sizeof ms.endPlane), 0);
    const double p = (static_cast<double>(ms.nbrReflections) - 6) * a;
    EXPECT_NEAR(p, 51.42855, 1e-4);
    // This factor lies slightly below pi / 180; the exact one would miss the 1e-12 tolerance.
    const double phi = (a - static_cast<float>(p) + 360.0) * 0.017453279346227646;
    EXPECT_NEAR(ms.partialStartPlane[0], std::cos(phi), 1e-12);
    EXPECT_NEAR(ms.partialStartPlane[1], std::sin(phi), 1e-12);
}

TEST(WedgeGeometry, QuotientAHairAboveAWholeNumberDrawsWholeWedgesOnly)
{
    // 360 / a exceeds 24 by less than the tolerance.
    const float a = 360.0f / 24.0005f;
    MirrorState ms;
    ms.setAngle(a);
    EXPECT_GT(360.0 / a, 24.0);
    EXPECT_EQ(ms.nbrRef, 24);
    EXPECT_FALSE(ms.isPartial);
}

TEST(WedgeGeometry, NotPartialLeavesThePartialPlanesAlone)
{
    // The partial 50 degree wedge must come first to fill the planes, since the whole 15 degree
    // one does not write them. Code that reads them has to check isPartial, or it gets those of an
    // earlier angle.
    MirrorState ms;
    ms.setAngle(50.0f);
    double before[2][4];
    std::memcpy(before[0], ms.partialStartPlane, sizeof before[0]);
    std::memcpy(before[1], ms.partialEndPlane, sizeof before[1]);
    ms.setAngle(15.0f);
    EXPECT_EQ(std::memcmp(before[0], ms.partialStartPlane, sizeof before[0]), 0);
    EXPECT_EQ(std::memcmp(before[1], ms.partialEndPlane, sizeof before[1]), 0);
}

TEST(WedgeGeometry, SameAngleTwiceGivesIdenticalFields)
{
    // The second object passes through a whole wedge and then repeats 47.3, so a value carried
    // over or accumulated would show in these exact comparisons.
    MirrorState first, second;
    first.setAngle(47.3f);
    second.setAngle(12.0f);
    second.setAngle(47.3f);
    second.setAngle(47.3f);
    EXPECT_EQ(first.angle, second.angle);
    EXPECT_EQ(first.nbrReflections, second.nbrReflections);
    EXPECT_EQ(first.nbrRef, second.nbrRef);
    EXPECT_EQ(first.isPartial, second.isPartial);
    EXPECT_EQ(first.edgeLength, second.edgeLength);
    EXPECT_EQ(first.edgeEnd.x, second.edgeEnd.x);
    EXPECT_EQ(first.edgeEnd.y, second.edgeEnd.y);
    EXPECT_EQ(std::memcmp(first.endPlane, second.endPlane, sizeof first.endPlane), 0);
    EXPECT_EQ(std::memcmp(first.partialStartPlane, second.partialStartPlane, sizeof first.partialStartPlane), 0);
    EXPECT_EQ(std::memcmp(first.partialEndPlane, second.partialEndPlane, sizeof first.partialEndPlane), 0);
}

TEST(Vec3, Helpers)
{
    // The destination is the first argument, and vec3Sub gives a - b.
    Vec3 v;
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(&vec3Set(v, 3.0f, 4.0f, 0.0f), &v);
    EXPECT_EQ(vec3Length(v), 5.0f);
    Vec3 a, b, d;
    vec3Set(a, 1, 2, 3);
    vec3Set(b, 1, 1, 1);
    vec3Sub(d, a, b);
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.y, 1.0f);
    EXPECT_EQ(d.z, 2.0f);
}

}  // namespace
