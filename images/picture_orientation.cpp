/*
 * Rewrites a picture's RGB rows from their stored order into the upright one: orientPicture walks
 * the upright view pixel by pixel and asks storedPlace which stored pixel belongs there.
 */
#include "images/picture_orientation.h"

#include <cstring>
#include <utility>

// Where the upright pixel (x, y) of a w by h view is stored, the stored
// picture being sw wide and sh high.
static void storedPlace(int orientation, int x, int y, int sw, int sh, int* sx, int* sy)
{
    // In cases 5 to 8 x and y change places. With a stored picture 3 wide and 2 high and
    // orientation 6, the upright (0, 0) comes from sx = 0, sy = 2 - 1 - 0 = 1.
    switch (orientation) {
    case 2: *sx = sw - 1 - x; *sy = y; break;
    case 3: *sx = sw - 1 - x; *sy = sh - 1 - y; break;
    case 4: *sx = x; *sy = sh - 1 - y; break;
    case 5: *sx = y; *sy = x; break;
    case 6: *sx = y; *sy = sh - 1 - x; break;
    case 7: *sx = sw - 1 - y; *sy = sh - 1 - x; break;
    case 8: *sx = sw - 1 - y; *sy = x; break;
    default: *sx = x; *sy = y; break;
    }
}

void orientPicture(Picture& picture, int orientation)
{
    if (orientation < 2 || orientation > 8 || picture.rgb.empty())
        return;
    const int sw = picture.width, sh = picture.height;
    const bool isTurned = orientation >= 5;
    const int w = isTurned ? sh : sw, h = isTurned ? sw : sh;
    // A second buffer, since writing in place would overwrite pixels still to be read.
    std::vector<std::uint8_t> upright(picture.rgb.size());
    for (int y = 0; y < h; ++y) {
        std::uint8_t* out = upright.data() + static_cast<std::size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x, out += 3) {
            int sx = 0, sy = 0;
            storedPlace(orientation, x, y, sw, sh, &sx, &sy);
            std::memcpy(out, picture.rgb.data() + (static_cast<std::size_t>(sy) * sw + sx) * 3, 3);
        }
    }
    picture.rgb = std::move(upright);
    picture.width = w;
    picture.height = h;
}
