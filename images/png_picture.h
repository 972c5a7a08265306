#pragma once

#include "images/picture.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A user's PNG from its bytes: RGB, any transparency laid over black,
// shrunk by whole boxes of pixels while it is read so that its shorter side
// stays at or above `wantedSide`. False with `why` set, on one line, for
// anything that is not a picture we show: damaged or cut short, too large
// or too small.
bool decodePngPicture(const std::uint8_t* data, std::size_t size, int wantedSide, Picture& out, std::string& why);
