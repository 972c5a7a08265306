#pragma once

// What a JPEG file says about itself, read from its markers.
#include <cstddef>
#include <vector>

struct JpegComponent {
    int id, h, v;
};

struct JpegLayout {
    bool isComplete = false;  // starts with SOI, every segment whole, ends with EOI
    bool isJfif = false;      // APP0 "JFIF"
    int frameMarker = 0;      // 0xC0 baseline, 0xC2 progressive, ...
    int precision = 0;
    int width = 0, height = 0;
    std::vector<JpegComponent> components;
    std::vector<int> scanComponents;  // components of each scan, in order
    int restartInterval = 0;
    int restartMarkers = 0;
    std::vector<int> appMarkers;      // n of every APPn but the JFIF APP0
    std::vector<std::size_t> offsets; // where each marker starts
    std::vector<int> markers;         // and which one it is
};

JpegLayout readJpegLayout(const unsigned char* data, std::size_t size);
