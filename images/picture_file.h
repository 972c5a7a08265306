#pragma once

#include "images/picture.h"

#include <atomic>
#include <filesystem>
#include <string>

// Reads a JPEG or PNG file, told by its first bytes whatever its name,
// into an upright picture whose shorter side is at least `wantedSide` where
// the file allows (see the two decoders). False with `why`, one line, when
// the file cannot be read or is no picture we show. A `stop` that turns
// true gives up at the next row (see the decoders).
bool readPictureFile(const std::filesystem::path& path, int wantedSide, Picture& out, std::string& why,
                     const std::atomic<bool>* stop = nullptr);

// Also from bytes already read, for the fuzzer and the tests.
bool decodePictureBytes(const std::uint8_t* data, std::size_t size, int wantedSide, Picture& out, std::string& why,
                        const std::atomic<bool>* stop = nullptr);
