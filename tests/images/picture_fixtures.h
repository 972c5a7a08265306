#pragma once

// Pictures of known content for the tests of the user's pictures, made here
// with libjpeg-turbo's TurboJPEG encoder and libpng's writer.
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

struct Rgb {
    std::uint8_t r, g, b;
};

// RGB rows, top first.
struct TestPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb at(int x, int y) const;
};

TestPicture onePicture(int width, int height, Rgb colour);

// A baseline JPEG, 4:4:4 at quality 95 unless told otherwise; gray when
// isGray (the picture's green channel).
Bytes jpegOf(const TestPicture& picture, int quality = 95, bool isGray = false);
// The JPEG with an EXIF APP1 segment after its start, holding the
// orientation tag alone, in Intel or Motorola byte order.
Bytes withExifOrientation(const Bytes& jpeg, int orientation, bool isIntel);
// What a camera stores for an upright view, given the EXIF orientation it
// tags (1 to 8), from EXIF's table of what each one means.
TestPicture storedFor(const TestPicture& upright, int orientation);

// A PNG, 8-bit RGB; with isInterlaced, Adam7.
Bytes pngOf(const TestPicture& picture, bool isInterlaced = false);
// A PNG of 8-bit RGBA pixels: the picture's colour with this alpha everywhere.
Bytes pngWithAlpha(const TestPicture& picture, std::uint8_t alpha);
// A palette PNG of the picture's first colour only, and a 16-bit gray one.
Bytes palettePngOf(int width, int height, Rgb colour);
Bytes gray16PngOf(int width, int height, std::uint16_t level);
// The PNG with its header changed to claim another size (its checksum
// made to match), the data left as it was.
Bytes pngClaiming(const Bytes& png, std::uint32_t width, std::uint32_t height);
// A baseline JPEG whose frame header claims width x height (at most 65535
// each); the data after it stays as it was.
Bytes jpegClaiming(const Bytes& jpeg, std::uint16_t width, std::uint16_t height);

// Writes bytes to a file; false on failure.
bool writeBytes(const std::string& path, const Bytes& bytes);

// A photograph-like picture made of our own: a sky with a low sun, ranges
// of hills fading into the haze, a lake that mirrors them, a meadow and a
// few trees, textured with value noise. `seed` varies the land; with
// hasTree, a tall tree stands in front (for a portrait-shaped picture).
TestPicture scenicPicture(int width, int height, unsigned seed, bool hasTree = false);
