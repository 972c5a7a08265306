#include "mirror/view_field.h"

#include <cmath>
#include <numbers>

ViewField viewField(int width, int height)
{
    // The designed field, as it stands: 5 : 4 and wider screens draw exactly
    // the picture they always did.
    constexpr ViewField kDesigned{90.0, 1.0};
    if (width <= 0 || height <= 0)
        return kDesigned;
    const double aspect = static_cast<double>(width) / height;
    if (aspect >= kNarrowestByHeight)
        return kDesigned;
    const double halfHeight = kNarrowestByHeight / aspect;
    return {2.0 * std::atan(halfHeight) * 180.0 / std::numbers::pi, halfHeight};
}
