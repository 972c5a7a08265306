#pragma once

// Writes a JFIF file with every encoder setting spelled out, so that the
// same pixels always give the same bytes.
#include <string>
#include <vector>

struct JpegSettings {
    int width = 0;
    int height = 0;
    int components = 1;         // 1 gray or 3 colour
    int quality = 92;
    bool lumaSampled2x2 = false;  // colour only: luminance 2x2, chroma 1x1
    unsigned restartInterval = 0; // in MCUs, 0 for none
    bool progressive = false;     // three scans: DC, then AC in two passes
    int extraMarker = 0;          // APPn number for a note, 0 for none
    std::string note;
};

bool writeJpeg(const std::string& path, const JpegSettings& settings, const std::vector<unsigned char>& pixels);
