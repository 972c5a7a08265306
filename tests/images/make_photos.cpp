// Writes the two photograph-like pictures the closing pictures are made
// from: a landscape, and a portrait-shaped one stored turned a quarter
// anticlockwise with EXIF orientation 6, as a phone held upright stores it.
#include "picture_fixtures.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : ".";
    const TestPicture landscape = scenicPicture(3000, 2000, 4);
    const TestPicture portrait = scenicPicture(1800, 2700, 9, true);
    const TestPicture stored = storedFor(portrait, 6);
    const bool ok = writeBytes(dir + "/landscape.jpg", jpegOf(landscape, 90)) &&
                    writeBytes(dir + "/portrait-exif6.jpg", withExifOrientation(jpegOf(stored, 90), 6, true));
    if (!ok)
        std::fprintf(stderr, "make_photos: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
