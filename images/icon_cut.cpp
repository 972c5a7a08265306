/*
 * Shrinks the square at the picture's lower-right corner, half the picture's width on a side, to
 * an icon by averaging the source pixels under each icon pixel.
 */
#include "images/icon_cut.h"

#include <cstddef>

std::vector<unsigned char> cutIcon(const unsigned char* rgba, int width, int height, int side)
{
    // A box filter over the quarter, weighted by alpha so that the dark rim
    // round the ornament does not bleed in.
    const int quarter = width / 2;
    const int left = width - quarter, top = height - quarter;
    std::vector<unsigned char> icon(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Each box ends where the next begins, so no pixel is skipped or counted twice: a
            // quarter of 100 cut to 32 gives 0 to 3, 3 to 6 and, for x = 7, 21 to 25.
            const int x0 = left + x * quarter / side, x1 = left + (x + 1) * quarter / side;
            const int y0 = top + y * quarter / side, y1 = top + (y + 1) * quarter / side;
            double r = 0, g = 0, b = 0, a = 0;
            int count = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const unsigned char* pixel = &rgba[(static_cast<std::size_t>(sy) * width + sx) * 4];
                    const double alpha = pixel[3] / 255.0;
                    r += pixel[0] * alpha;
                    g += pixel[1] * alpha;
                    b += pixel[2] * alpha;
                    a += alpha;
                    ++count;
                }
            }
            unsigned char* out = &icon[(static_cast<std::size_t>(y) * side + x) * 4];
            // Divided by the alpha sum, not the count, so clear pixels do not darken the colour:
            // an opaque 200 beside a clear pixel stays 200, with alpha 128. A wholly clear box
            // comes out black.
            out[0] = static_cast<unsigned char>(a > 0 ? r / a + 0.5 : 0);
            out[1] = static_cast<unsigned char>(a > 0 ? g / a + 0.5 : 0);
            out[2] = static_cast<unsigned char>(a > 0 ? b / a + 0.5 : 0);
            out[3] = static_cast<unsigned char>(255.0 * a / count + 0.5);
        }
    }
    return icon;
}
