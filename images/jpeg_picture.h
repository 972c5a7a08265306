#pragma once

#include "images/picture.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

// A user's JPEG from its bytes: RGB out of colour or gray, decoded at the
// smallest of libjpeg's eighths that keeps the shorter side at or above
// `wantedSide` (whole size when even that is smaller), and turned upright
// by its EXIF orientation. False with `why` set, on one line, for anything
// that is not a picture we show: damaged or cut short, CMYK, too large or
// too small. A `stop` that turns true gives up at the next row, with
// false and `why` "stopped".
bool decodeJpegPicture(const std::uint8_t* data, std::size_t size, int wantedSide, Picture& out, std::string& why,
                       const std::atomic<bool>* stop = nullptr);

// The eighths (1 to 8) that decoding a picture with this shorter side uses.
int jpegScaleEighths(int shorterSide, int wantedSide);
