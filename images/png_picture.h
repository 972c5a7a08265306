#pragma once

#include "images/picture.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

// A user's PNG from its bytes: RGB, any transparency laid over black,
// shrunk by whole boxes of pixels while it is read so that its shorter side
// stays at or above `wantedSide`. False with `why` set, on one line, for
// anything that is not a picture we show: damaged or cut short, too large
// or too small. A `stop` that turns true gives up at the next row, with
// false and `why` "stopped".
bool decodePngPicture(const std::uint8_t* data, std::size_t size, int wantedSide, Picture& out, std::string& why,
                      const std::atomic<bool>* stop = nullptr);
