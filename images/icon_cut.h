#pragma once

#include <vector>

// The program's icon: the large ornament of the sprite picture's lower-right
// quarter, scaled to side x side pixels. `rgba` is the picture, width by
// height, with the mask as its alpha; the result is RGBA rows, top first.
std::vector<unsigned char> cutIcon(const unsigned char* rgba, int width, int height, int side);
