/*
 * Measures how much of a window shows the clear colour, from a screenshot of the screen cut to the
 * part of the window lying on it.
 */
#include "client_area.h"

#include <algorithm>

double clearFraction(X11Screen& screen, Window window)
{
    const WindowGeometry g = screen.geometry(window);
    int width = 0, height = 0;
    const std::vector<unsigned char> shot = screen.screenshot(&width, &height);
    const int x0 = std::max(g.x, 0), y0 = std::max(g.y, 0);
    const int x1 = std::min(g.x + g.width, width), y1 = std::min(g.y + g.height, height);
    // No shot or no visible part counts as wholly clear, which also avoids dividing by zero.
    if (shot.empty() || x1 <= x0 || y1 <= y0)
        return 1.0;
    long clear = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            clear += isClearColour(&shot[(static_cast<size_t>(y) * width + x) * 3]) ? 1 : 0;
    }
    return static_cast<double>(clear) / (static_cast<double>(x1 - x0) * (y1 - y0));
}
