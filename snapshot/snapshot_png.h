#pragma once

#include <atomic>
#include <cstddef>

// Room for the reason an encoding failed: libpng's message or our own.
constexpr int kEncodeFailureSize = 128;

// Encodes the rows (top row first, 8-bit RGB, tightly packed) as a PNG with
// the snapshot's three text chunks, in memory. On success *data is a malloc'd
// buffer of *size bytes for the caller to free; on failure, failure says why
// and nothing has been printed. Each row written adds one to rowsDone, where
// given, for whoever waits on the encoding.
bool encodeSnapshotPng(const char* title, unsigned char** rows, int width, int height, unsigned char** data,
                       std::size_t* size, char (&failure)[kEncodeFailureSize],
                       std::atomic<long>* rowsDone = nullptr);
