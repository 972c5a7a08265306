#pragma once

#include <cstddef>

// What a user's picture may be. A header can claim 65500 by 65500 pixels
// (JPEG) or a million by a million (PNG); those are refused before any
// buffer is made. The largest cameras' sensors stay well inside.
constexpr std::size_t kMaxPicturePixels = std::size_t{120} * 1000 * 1000;
// Smaller than this on its shorter side, a picture would be magnified more
// than twice to fill the large discs.
constexpr int kMinPictureSide = 256;
// The decoders scale down no further than this on the shorter side: the
// discs, cut from a third of it or more, are then never magnified more than
// 512 / 307, about 1.7 times.
constexpr int kWantedPictureSide = 1024;
// Files larger than this are no picture we would read whole.
constexpr std::size_t kMaxPictureFileBytes = std::size_t{256} * 1024 * 1024;
// What the JPEG library may take for a progressive picture's coefficients
// before it gives up (it has no backing store).
constexpr long kMaxJpegWorkBytes = 192L * 1024 * 1024;
