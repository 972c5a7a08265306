#pragma once

#include <cstdint>
#include <vector>

// A user's picture as decoded: 8-bit RGB, rows top first, tightly packed.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};
