/*
 * Measures RGB grabs by counting pixels, and writes a grab out as a PNG. The measures walk the
 * packed three-byte pixels, return a count or a share and keep nothing between calls. An empty
 * grab scores as a blank one does: nothing drawn, one colour everywhere. The PNG writer is
 * switched on by an environment variable and tells its caller nothing, neither success nor
 * failure.
 */
#include "saver_picture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

double shareKeptUnderTurn(const Pixels& picture, double degrees)
{
    const double cx = picture.width / 2.0, cy = picture.height / 2.0;
    // Half the shorter side, so that the ring fits a picture of either shape: at 640 by 480 it
    // runs from 36 to 216 pixels out.
    const double half = std::min(picture.width, picture.height) / 2.0;
    const double c = std::cos(degrees * M_PI / 180.0), s = std::sin(degrees * M_PI / 180.0);
    long checked = 0, kept = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::hypot(dx, dy);
            if (r < 0.15 * half || r > 0.9 * half)
                continue;
            // Offsets are taken from pixel centres, hence the 0.5. Rows count downwards, so
            // positive degrees turn clockwise: 90 takes a point 100 right of the centre to 100
            // below it.
            const int tx = static_cast<int>(cx + c * dx - s * dy), ty = static_cast<int>(cy + s * dx + c * dy);
            if (tx < 0 || ty < 0 || tx >= picture.width || ty >= picture.height)
                continue;
            ++checked;
            int difference = 0;
            for (int k = 0; k < 3; ++k)
                difference = std::max(difference, std::abs(picture.at(x, y)[k] - picture.at(tx, ty)[k]));
            if (difference <= 32)
                ++kept;
        }
    }
    return checked == 0 ? 0.0 : static_cast<double>(kept) / static_cast<double>(checked);
}

// Counts in the bottom 30 rows and left 120 columns, or in what a smaller picture has of them.
static int readoutPixelsOf(const Pixels& picture, unsigned char value)
{
    int count = 0;
    for (int y = std::max(0, picture.height - 30); y < picture.height; ++y)
        for (int x = 0; x < std::min(picture.width, 120); ++x) {
            const unsigned char* p = picture.at(x, y);
            if (p[0] == value && p[1] == value && p[2] == value)
                ++count;
        }
    return count;
}

int readoutWhitePixels(const Pixels& picture)
{
    return readoutPixelsOf(picture, 255);
}

int readoutBlackPixels(const Pixels& picture)
{
    return readoutPixelsOf(picture, 0);
}

double drawnShare(const Pixels& picture)
{
    long drawn = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        if (picture.rgb[i] != 0 || picture.rgb[i + 1] != 0 || picture.rgb[i + 2] != 0)
            ++drawn;
    const long all = static_cast<long>(picture.rgb.size() / 3);
    return all == 0 ? 0.0 : static_cast<double>(drawn) / static_cast<double>(all);
}

double commonestColourShare(const Pixels& picture)
{
    std::unordered_map<std::uint32_t, long> counts;
    long most = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        // Packed as 0xRRGGBB: 32, 192, 64 becomes 0x20C040.
        const std::uint32_t colour = picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2];
        // The increment yields the new count, so one pass finds the maximum.
        most = std::max(most, ++counts[colour]);
    }
    const long all = static_cast<long>(picture.rgb.size() / 3);
    return all == 0 ? 1.0 : static_cast<double>(most) / static_cast<double>(all);
}

void keepShot(const Pixels& picture, const std::string& name)
{
    const char* folder = std::getenv("TAMBERLO_SHOTS");
    if (folder == nullptr || folder[0] == '\0' || picture.width == 0)
        return;
    const std::string path = std::string(folder) + "/" + name + ".png";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a non-zero value: the writing is
    // abandoned, and the clean-up below still runs.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < picture.height; ++y)
            png_write_row(png, const_cast<png_bytep>(picture.at(0, y)));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}
