#pragma once

#include <string>
#include <vector>

// A PNG file as libpng reads it back, for checking what the snapshot wrote.
struct PngText {
    std::string key;
    std::string text;
    int compression = 0;  // PNG_TEXT_COMPRESSION_NONE for tEXt, _zTXt for zTXt
};

struct PngFile {
    bool isRead = false;
    std::string error;
    unsigned width = 0;
    unsigned height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    int compressionMethod = 0;
    int filterMethod = 0;
    std::vector<unsigned char> rgb;  // top row first, 3 bytes a pixel
    std::vector<PngText> texts;
};

PngFile readPng(const std::string& path);

// Chunk types in file order, straight from the bytes.
std::vector<std::string> pngChunkTypes(const std::string& path);

std::string readWholeFile(const std::string& path);
