#pragma once

#include <map>
#include <string>
#include <vector>

// A PNG file taken apart by hand with zlib, not libpng: the snapshot's
// writer is libpng, so this reader shares none of its code. Handles what the
// snapshot writes (8-bit RGB, no interlace) and refuses anything else.
struct PngBytes {
    std::string error;  // empty when the file is whole and well formed
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // top row first
    std::map<std::string, std::string> texts;  // tEXt and, inflated, zTXt
};

PngBytes readPngBytes(const std::string& path);
