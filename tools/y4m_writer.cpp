/*
 * Turns packed RGB frames into a YUV4MPEG2 stream: one text header, then for each frame a marker
 * line and its Y, Cb and Cr planes. The header must go out before the first frame, since readers
 * take the size and rate from it. The three planes share one buffer, reused from frame to frame.
 */
#include "tools/y4m_writer.h"

#include <algorithm>
#include <cmath>

Yuv rgbToYuv(double r, double g, double b)
{
    // The luma weights sum to 219, so black gives 16 and white 235. Each chroma row sums to 0, so
    // a grey gives 128.
    return {16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0,
            128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0,
            128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0};
}

static unsigned char sample(double value)
{
    return static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
}

Y4mWriter::Y4mWriter(std::FILE* file, int width, int height, int fps)
    : file_(file), width_(width), height_(height), fps_(fps)
{
}

bool Y4mWriter::start()
{
    return std::fprintf(file_, "YUV4MPEG2 W%d H%d F%d:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\n", width_, height_,
                        fps_) > 0;
}

bool Y4mWriter::writeFrame(const unsigned char* rgb)
{
    const int chromaWidth = (width_ + 1) / 2, chromaHeight = (height_ + 1) / 2;
    const size_t lumaSize = static_cast<size_t>(width_) * height_;
    const size_t chromaSize = static_cast<size_t>(chromaWidth) * chromaHeight;
    // Chroma sizes round up: a 5 x 3 frame takes 15 luma bytes and two planes of 3 x 2, 27 in all.
    planes_.resize(lumaSize + 2 * chromaSize);
    unsigned char* luma = planes_.data();
    unsigned char* cb = luma + lumaSize;
    unsigned char* cr = cb + chromaSize;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const unsigned char* p = rgb + (static_cast<size_t>(y) * width_ + x) * 3;
            luma[static_cast<size_t>(y) * width_ + x] = sample(rgbToYuv(p[0], p[1], p[2]).y);
        }
    // An odd last row or column makes blocks of one or two pixels.
    for (int cy = 0; cy < chromaHeight; ++cy)
        for (int cx = 0; cx < chromaWidth; ++cx) {
            double r = 0.0, g = 0.0, b = 0.0;
            int n = 0;
            for (int y = 2 * cy; y < std::min(2 * cy + 2, height_); ++y)
                for (int x = 2 * cx; x < std::min(2 * cx + 2, width_); ++x, ++n) {
                    const unsigned char* p = rgb + (static_cast<size_t>(y) * width_ + x) * 3;
                    r += p[0];
                    g += p[1];
                    b += p[2];
                }
            // The conversion is linear, so converting the mean colour equals averaging the n
            // pixels' unrounded chroma.
            const Yuv mean = rgbToYuv(r / n, g / n, b / n);
            cb[static_cast<size_t>(cy) * chromaWidth + cx] = sample(mean.cb);
            cr[static_cast<size_t>(cy) * chromaWidth + cx] = sample(mean.cr);
        }
    return std::fputs("FRAME\n", file_) >= 0 && std::fwrite(planes_.data(), 1, planes_.size(), file_) == planes_.size();
}
