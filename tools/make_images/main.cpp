// Writes the program's four pictures. The same command always writes the
// same bytes: nothing depends on the clock, the machine or a random seed.
//
//   tamberlo-make-images [output directory, default "resources"]
#include <cstdio>
#include <string>
#include <vector>

#include "tools/make_images/clouds.h"
#include "tools/make_images/jpeg_writer.h"
#include "tools/make_images/logo.h"
#include "tools/make_images/ornaments.h"

int main(int argc, char** argv)
{
    // The directory has to exist already, since fopen creates only the file.
    std::string dir = argc > 1 ? argv[1] : "resources";
    std::vector<unsigned char> rgb, mask;
    renderOrnaments(rgb, mask);

    JpegSettings picture;
    picture.width = picture.height = kSheetSide;
    picture.components = 3;
    picture.quality = 94;
    picture.lumaSampled2x2 = true;
    picture.extraMarker = 12;
    picture.note = "tamberlo-make-images: seven rosettes";
    // The component count stays at its default of 1, matching the one byte per pixel that
    // renderOrnaments puts in the mask.
    JpegSettings alpha;
    alpha.width = alpha.height = kSheetSide;
    alpha.quality = 97;

    JpegSettings clouds;
    clouds.width = kCloudsWidth;
    clouds.height = kCloudsHeight;
    clouds.quality = 90;
    // An MCU of a one-component picture is a single 8 x 8 block, so 128 of them span 1024 pixels
    // of width.
    clouds.restartInterval = 128;
    clouds.extraMarker = 15;
    clouds.note = "tamberlo-make-images: clouds, tiling both ways";
    JpegSettings logo;
    logo.width = kLogoWidth;
    logo.height = kLogoHeight;
    logo.quality = 92;
    logo.progressive = true;

    // The chain stops at the first failure: later pictures are neither rendered nor written, while
    // files already finished stay in place.
    bool ok = writeJpeg(dir + "/zel_lg_rgb.jpg", picture, rgb) && writeJpeg(dir + "/zel_lg_mask.jpg", alpha, mask) &&
              writeJpeg(dir + "/clouds_mask.jpg", clouds, renderClouds()) &&
              writeJpeg(dir + "/logo_mask.jpg", logo, renderLogo());
    if (!ok) {
        std::fprintf(stderr, "tamberlo-make-images: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
