// Writes the two photograph-like pictures the closing pictures are made
// from: a landscape, and a portrait-shaped one stored turned a quarter
// anticlockwise with EXIF orientation 6, as a phone held upright stores it.
#include "picture_fixtures.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : ".";
    const TestPicture landscape = scenicPicture(3000, 2000, 4);
    const TestPicture portrait = scenicPicture(1800, 2700, 9, true);
    // Stored turned anticlockwise: stored (x, y) is upright (W - 1 - y, x).
    TestPicture stored;
    stored.width = portrait.height;
    stored.height = portrait.width;
    stored.rgb.resize(portrait.rgb.size());
    for (int y = 0; y < stored.height; ++y)
        for (int x = 0; x < stored.width; ++x)
            std::memcpy(&stored.rgb[(static_cast<std::size_t>(y) * stored.width + x) * 3],
                        &portrait.rgb[(static_cast<std::size_t>(x) * portrait.width + (portrait.width - 1 - y)) * 3], 3);
    const bool ok = writeBytes(dir + "/landscape.jpg", jpegOf(landscape, 90)) &&
                    writeBytes(dir + "/portrait-exif6.jpg", withExifOrientation(jpegOf(stored, 90), 6, true));
    if (!ok)
        std::fprintf(stderr, "make_photos: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
