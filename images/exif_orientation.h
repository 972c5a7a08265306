#pragma once

#include <cstddef>
#include <cstdint>

// The orientation tag of an APP1 segment's payload ("Exif\0\0" and its TIFF
// block, as a JPEG carries it), read with libexif: 1 to 8, or 1 when the
// segment is no EXIF, has no orientation or holds a value out of range.
int exifOrientation(const std::uint8_t* payload, std::size_t size);
