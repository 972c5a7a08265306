#include "scene/cloud_layer.h"

#include "mirror/view_field.h"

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
    if (aspect >= kNarrowestByHeight)
        return 7.75 * aspect;
    // A narrower view shows a 5 : 4 screen's picture and more above and
    // below: the clouds keep that screen's size, grown with the view's
    // diagonal so that they reach as far past its corners as they do there.
    return 7.75 * kNarrowestByHeight * std::hypot(1.0, 1.0 / aspect) / std::hypot(1.0, 1.0 / kNarrowestByHeight);
}

bool cloudsAreMagnified(int viewWidth, int viewHeight)
{
    // The square is 2 c units wide in the plane z = 0, which the camera 5.5
    // units away shows 11 units times the field's half height tall across
    // the view's height. A small margin keeps an approximate level of detail
    // on the magnified side.
    constexpr double kWidestWindowTexels = 512.0;
    constexpr double kMargin = 1.02;
    const double unitsTall = 11.0 * viewField(viewWidth, viewHeight).halfHeight;
    const double pixelsPerTexel =
        2.0 * cloudScale(viewWidth, viewHeight) * viewHeight / unitsTall / kWidestWindowTexels;
    return viewHeight > 0 && pixelsPerTexel >= kMargin;
}
