/*
 * Pulls the orientation out of one APP1 payload by handing it to libexif and reading a single
 * entry of the first directory. Anything doubtful along the way yields the upright value, so
 * callers have no error to handle.
 */
#include "images/exif_orientation.h"

#include "images/picture_orientation.h"

#include <libexif/exif-data.h>

#include <cstring>

int exifOrientation(const std::uint8_t* payload, std::size_t size)
{
    // APP1 also carries XMP; only the EXIF kind is ours to read.
    static const unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (payload == nullptr || size < sizeof kExifHeader || std::memcmp(payload, kExifHeader, 6) != 0)
        return kUprightOrientation;
    // A JPEG segment's length is a 16-bit number, so a genuine payload loses nothing here.
    if (size > 0xFFFF)
        size = 0xFFFF;
    ExifData* data = exif_data_new();
    if (data == nullptr)
        return kUprightOrientation;
    // Read as stored: no tags repaired or added behind our back.
    exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data, payload, static_cast<unsigned int>(size));
    int orientation = kUprightOrientation;
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // The format and size are checked first because exif_get_short reads two bytes without knowing
    // the entry's length.
    if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data != nullptr &&
        entry->size >= 2) {
        const int value = exif_get_short(entry->data, exif_data_get_byte_order(data));
        if (value >= 1 && value <= 8)
            orientation = value;
    }
    // The entry belongs to data and goes with it; the value has already been copied out.
    exif_data_unref(data);
    return orientation;
}
