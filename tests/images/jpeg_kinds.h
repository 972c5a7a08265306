#pragma once

// Small JPEG files of the kinds the embedded pictures are not, made here
// with libjpeg's encoder (the 12-bit one by hand: the library in use has
// only 8 bits), for the loaders' tests and the fuzzer's seeds.
#include <string>
#include <vector>

using JpegBytes = std::vector<unsigned char>;

// Noise-free gradients, so that every kind decodes to a picture one can see.
JpegBytes arithmeticRgbJpeg(int width, int height);
JpegBytes progressiveRgbJpeg(int width, int height);
JpegBytes baselineJpeg(int width, int height, int components);
JpegBytes cmykJpeg(int width, int height, bool asYcck);
JpegBytes twoComponentJpeg(int width, int height);
JpegBytes twelveBitGrayJpeg();
// A progressive 16 x 16 picture (gray or colour) whose last scan is repeated
// until there are scans in all.
JpegBytes manyScanJpeg(int scans, int components = 1);

// Every kind above under a name, for the fuzzer's seeds.
std::vector<std::pair<std::string, JpegBytes>> jpegKindSamples();
