/*
 * Walks the segments of a JPEG file and notes what their headers say. The walk stops at the first
 * thing that does not fit and returns what was gathered so far, so a file cut short gives a
 * partial layout with isComplete false.
 */
#include "jpeg_layout.h"

#include <cstring>

namespace {

int be16(const unsigned char* p) { return p[0] << 8 | p[1]; }

bool isRestart(int m) { return m >= 0xD0 && m <= 0xD7; }

}  // namespace

JpegLayout readJpegLayout(const unsigned char* data, std::size_t size)
{
    JpegLayout out;
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return out;
    std::size_t pos = 2;
    while (pos + 2 <= size) {
        if (data[pos] != 0xFF)
            return out;
        while (pos + 1 < size && data[pos + 1] == 0xFF)
            ++pos;  // fill bytes
        int marker = data[pos + 1];
        // Noted before the length is checked, so a segment that is cut short is still listed.
        out.offsets.push_back(pos);
        out.markers.push_back(marker);
        pos += 2;
        if (marker == 0xD9) {
            out.isComplete = pos == size;
            return out;
        }
        if (pos + 2 > size)
            return out;
        int length = be16(data + pos);
        if (length < 2 || pos + length > size)
            return out;
        const unsigned char* seg = data + pos + 2;
        if (marker == 0xE0 && length >= 7 && std::memcmp(seg, "JFIF", 5) == 0)
            out.isJfif = true;
        else if (marker >= 0xE0 && marker <= 0xEF)
            out.appMarkers.push_back(marker - 0xE0);
        // 0xC4, 0xC8 and 0xCC lie in the frame range but are not frame headers: Huffman tables, a
        // reserved code and arithmetic conditioning.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            out.frameMarker = marker;
            out.precision = seg[0];
            out.height = be16(seg + 1);
            out.width = be16(seg + 3);
            for (int i = 0; i < seg[5]; ++i)
                out.components.push_back({seg[6 + 3 * i], seg[7 + 3 * i] >> 4, seg[7 + 3 * i] & 15});
        }
        if (marker == 0xDD)
            out.restartInterval = be16(seg);
        pos += length;
        if (marker == 0xDA) {
            out.scanComponents.push_back(seg[0]);
            // Entropy-coded data runs to the next marker that is not a
            // stuffed zero or a restart marker.
            while (pos + 1 < size) {
                // FF 00 is passed over, FF D3 is counted as a restart, and FF DA ends the data
                // with pos on its FF, where the outer loop reads it as the next marker.
                if (data[pos] == 0xFF && data[pos + 1] != 0) {
                    if (!isRestart(data[pos + 1]))
                        break;
                    ++out.restartMarkers;
                }
                ++pos;
            }
        }
    }
    return out;
}
