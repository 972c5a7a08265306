#pragma once

#include <cstdint>

// A decoded picture on its way to becoming a GL texture.
struct TextureImage {
    unsigned char* pixels;  // malloc'ed, rows top first, tightly packed; freed by the upload
    std::int32_t bitsPerPixel;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t textureId;  // 0 until uploaded
};
