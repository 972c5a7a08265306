#pragma once

#include <string>

// Output paths of the render tool. A numbered path holds exactly one
// printf-style whole-number conversion, %d with an optional width and zero
// fill ("frame_%04d.png"); "%%" stands for a percent sign. Nothing else with
// a percent sign is taken, so the path is never a format of its own.
bool isNumberedPath(const std::string& path);
std::string numberedPath(const std::string& pattern, int number);

// "-" (standard output) or a name ending in ".y4m": a YUV4MPEG2 stream.
bool isStreamPath(const std::string& path);
