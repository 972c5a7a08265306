#include "mirror/mirror_state.h"

#include <cmath>

// The constants the pattern was tuned with; neither is the exact value.
static constexpr float kDegreeFactor = 0.017453279346227646f;
static constexpr float kStartDirection = 4.712385f;
static constexpr double kEdgeRadius = 4.0;
static constexpr double kWholeWedgeTolerance = 0.9;
static constexpr double kFractionTolerance = 0.001;

static void setPlane(double plane[4], double radians)
{
    plane[0] = std::cos(radians);
    plane[1] = std::sin(radians);
    plane[2] = 0.0;
    plane[3] = 0.0;
}

void MirrorState::setAngle(float a)
{
    nextAngle = a;
    angle = a;

    const double r = 360.0 / a;
    nbrReflections = static_cast<float>(r);
    const int n = static_cast<int>(r);
    nbrRef = n;
    if (360.0 - n * static_cast<double>(a) > kWholeWedgeTolerance)
        nbrRef = n + 1;
    else if (r - n > kFractionTolerance)
        nbrRef = n + 1;

    vec3Set(edgeStart, static_cast<float>(kEdgeRadius * std::cos(kStartDirection)),
            static_cast<float>(kEdgeRadius * std::sin(kStartDirection)), 0.0f);
    const double phi1 = (a + 270.0) * kDegreeFactor;
    vec3Set(edgeEnd, static_cast<float>(kEdgeRadius * std::cos(phi1)),
            static_cast<float>(kEdgeRadius * std::sin(phi1)), 0.0f);
    Vec3 chord;
    vec3Sub(chord, edgeStart, edgeEnd);
    edgeLength = vec3Length(chord);

    startPlane[0] = 1.0;
    startPlane[1] = startPlane[2] = startPlane[3] = 0.0;
    setPlane(endPlane, (a + 270.0 - 90.0) * kDegreeFactor);

    const int m = static_cast<int>(nbrReflections);
    const double f = static_cast<double>(nbrReflections) - m;
    if (f <= kFractionTolerance) {
        isPartial = false;
        // r can lie a hair above m + 0.001 while its float does not: then
        // the count above took one whole wedge too many, drawn over the first.
        if (nbrRef > m)
            nbrRef = m;
        return;
    }
    isPartial = true;
    const float p = static_cast<float>(f * a);
    if (nbrRef % 2 == 0) {
        // The narrower wedge is a plain copy: it starts on the first edge.
        partialStartPlane[0] = 1.0;
        partialStartPlane[1] = partialStartPlane[2] = partialStartPlane[3] = 0.0;
        setPlane(partialEndPlane, (p + 270.0 - 90.0) * kDegreeFactor);
    } else {
        // A mirrored copy: it ends on the second edge, which the mirror carries over.
        setPlane(partialStartPlane, (static_cast<double>(a) - p + 360.0) * kDegreeFactor);
        for (int i = 0; i < 4; ++i)
            partialEndPlane[i] = endPlane[i];
    }
}
