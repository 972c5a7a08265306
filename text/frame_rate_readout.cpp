/*
 * Formats the measured frame rate and places it near the view's bottom left corner.
 */
#include "text/frame_rate_readout.h"

#include "mirror/mirror_state.h"

#include <cstdio>

FrameRateReadout frameRateReadout(const MirrorState& ms, int fontPixelHeight)
{
    FrameRateReadout readout;
    if (ms.isRateMeasured)
        std::snprintf(readout.text, sizeof readout.text, "FPS: %.1f", static_cast<double>(ms.fps));
    // At 16 pixels in a view 480 high, the margin is 8 and the baseline starts at (8, 472).
    const int margin = fontPixelHeight / 2;
    readout.x = margin;
    readout.y = ms.viewHeight - margin;
    return readout;
}
