#pragma once

#include <cstdio>
#include <vector>

// A YUV4MPEG2 stream, the raw video that ffmpeg and most encoders read from
// a pipe: 4:2:0 with each chroma sample the mean of its 2 x 2 pixels (JPEG
// siting), BT.601 colours in the limited range, square pixels, progressive.
class Y4mWriter {
public:
    Y4mWriter(std::FILE* file, int width, int height, int fps);
    // Writes the stream's header; false when the file refuses it.
    bool start();
    // One frame from tightly packed 8-bit RGB rows, top row first.
    bool writeFrame(const unsigned char* rgb);

private:
    std::FILE* file_;
    int width_, height_, fps_;
    std::vector<unsigned char> planes_;
};

// The limited-range BT.601 values of one RGB colour, each 0 to 255.
struct Yuv {
    double y, cb, cr;
};
Yuv rgbToYuv(double r, double g, double b);
