#pragma once

#include <cstdlib>
#include <memory>

struct FreeBytes {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};

// A frame taken for a snapshot: 8-bit RGB, rows tightly packed, the bottom
// row first as GL delivers them. Without pixels, problem says why.
struct SnapshotFrame {
    std::unique_ptr<unsigned char, FreeBytes> pixels;
    int width = 0;
    int height = 0;
    const char* problem = nullptr;
};

// A frame of that size with room for its pixels, or a problem.
SnapshotFrame makeSnapshotFrame(int width, int height);
