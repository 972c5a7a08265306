#include "scene/cloud_layer.h"

#include <cmath>

CloudWindow cloudWindow(double phase)
{
    if (phase < 0.5) {
        const double q = std::pow(2.0, 1.0 - 2.0 * phase);
        return {2.0 * phase, 0.25 * q, q};
    }
    const double g = 2.0 * phase - 1.0;
    const double q = std::pow(2.0, g);
    return {1.0 - g, 0.25 / q, 1.0 / q};
}

double cloudPhase(double t, double offset)
{
    const double p = 0.2 * t + offset;
    return p - std::trunc(p);
}

double cloudScale(int viewWidth, int viewHeight)
{
    // A window shrunk to nothing shows nothing; keep the scale finite.
    if (viewWidth <= 0 || viewHeight <= 0)
        return 7.75;
    const double aspect = static_cast<double>(viewWidth) / viewHeight;
    return 7.75 * (aspect >= 1.0 ? aspect : 1.0 / aspect);
}
