#pragma once

#include <cstddef>

// Encodes the rows (top row first, 8-bit RGB, tightly packed) as a PNG with
// the snapshot's three text chunks, in memory. On success *data is a malloc'd
// buffer of *size bytes for the caller to free. Library errors have already
// been written to stderr by libpng when this returns false.
bool encodeSnapshotPng(const char* title, unsigned char** rows, int width, int height,
                       unsigned char** data, std::size_t* size);
