#pragma once

// Writes tightly packed 8-bit RGB rows, top row first, as a PNG file.
// False, with the reason on stderr, when the file cannot be written.
bool writePngFile(const char* path, const unsigned char* rgb, int width, int height);
