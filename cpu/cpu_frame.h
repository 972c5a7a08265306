#pragma once

#include <cstdint>

// What the CPU renderer draws and the presenters show.
struct CpuFrame {
    std::uint32_t* pixels = nullptr;  // 0xFFRRGGBB words (bytes B, G, R, A in memory), top row first
    int width = 0, height = 0;
    int stride = 0;                   // pixels from one row to the next
};
