/*
 * Takes a PNG file apart in memory and reports the first thing wrong with it as a text in
 * PngBytes::error. readPngBytes walks the chunks in file order, checks bounds and CRC before using
 * a chunk's data, and gathers the header, the texts and the compressed image data. After the walk,
 * inflateAll unpacks the joined image data and unfilter turns it into plain RGB rows. Fields
 * filled before a failure keep their values, so callers must look at error first.
 */
#include "png_bytes.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Reads the four-byte numbers of a PNG, highest byte first: 0, 0, 1, 0 gives 256. The first byte
// is widened before its shift, since 0x80 or more moved up by 24 would not fit a signed int.
unsigned long bigEndian(const unsigned char* p)
{
    return (static_cast<unsigned long>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Appends the unpacked bytes to out and returns true only when zlib saw the proper end of the
// stream. Input that stops early ends the loop with Z_BUF_ERROR and so gives false, though out may
// already hold part of the data.
bool inflateAll(const unsigned char* data, std::size_t size, std::vector<unsigned char>& out)
{
    // The zeroed struct makes zlib use its own allocator and must be set up before inflateInit.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = static_cast<uInt>(size);
    unsigned char chunk[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        // avail_out is what inflate left unused, so the difference is what it wrote; the last
        // chunk is usually a partial one.
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

// Picks the neighbour (a left, b above, c above left) closest to a + b - c. With a = 10, b = 20, c
// = 12 the estimate is 18, the distances are 8, 2 and 6, and b wins. Ties go to a, then b; another
// order would decode some bytes wrongly.
int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// Undoes the row filters in place of the inflated data, into rgb.
bool unfilter(const std::vector<unsigned char>& raw, PngBytes& png)
{
    const std::size_t rowBytes = std::size_t(png.width) * 3;
    // Each row carries one filter byte in front, so a 64 x 48 image must inflate to 193 * 48 =
    // 9264 bytes. This check is what keeps the row pointers below within raw.
    if (raw.size() != (rowBytes + 1) * png.height)
        return false;
    png.rgb.assign(rowBytes * png.height, 0);
    for (int y = 0; y < png.height; ++y) {
        const unsigned char* in = &raw[y * (rowBytes + 1)];
        unsigned char* row = &png.rgb[y * rowBytes];
        // Neighbours are taken from the decoded output, not from raw, so rows must be processed
        // from the top and bytes from the left. Those outside the image count as 0.
        const unsigned char* up = y > 0 ? row - rowBytes : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // Three bytes back is the same colour channel of the pixel to the left.
            const int a = i >= 3 ? row[i - 3] : 0;
            const int b = up != nullptr ? up[i] : 0;
            const int c = up != nullptr && i >= 3 ? up[i - 3] : 0;
            const int x = in[1 + i];
            int value = 0;
            switch (in[0]) {
            case 0: value = x; break;
            case 1: value = x + a; break;
            case 2: value = x + b; break;
            case 3: value = x + (a + b) / 2; break;
            case 4: value = x + paeth(a, b, c); break;
            default: return false;
            }
            // The cast keeps the sum modulo 256, as the filters require: 200 + 100 becomes 44.
            row[i] = static_cast<unsigned char>(value);
        }
    }
    return true;
}

}  // namespace

PngBytes readPngBytes(const std::string& path)
{
    PngBytes png;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields no bytes and is reported as lacking the signature.
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) {
        png.error = "no PNG signature";
        return png;
    }
    std::vector<unsigned char> idat;
    bool hasHeader = false, hasEnd = false;
    std::size_t at = 8;
    while (at < bytes.size() && !hasEnd) {
        // Twelve bytes are the least a chunk takes: length, type and CRC, four each. Passing this
        // test also keeps the subtraction in the next one from wrapping below zero.
        if (at + 12 > bytes.size()) {
            png.error = "a chunk cut short";
            return png;
        }
        const unsigned long length = bigEndian(&bytes[at]);
        if (length > bytes.size() - at - 12) {
            png.error = "a chunk longer than the file";
            return png;
        }
        const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        const unsigned char* data = &bytes[at + 8];
        // The CRC covers type and data but not the length field, hence the start at at + 4 and the
        // size length + 4. The stored value follows the data directly.
        if (crc32(0, &bytes[at + 4], static_cast<uInt>(length + 4)) != bigEndian(data + length)) {
            png.error = "bad CRC in " + type;
            return png;
        }
        if (type == "IHDR" && length == 13) {
            png.width = static_cast<int>(bigEndian(data));
            png.height = static_cast<int>(bigEndian(data + 4));
            if (data[8] != 8 || data[9] != 2 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
                png.error = "not 8-bit RGB without interlace";
                return png;
            }
            hasHeader = true;
        } else if (type == "tEXt" || type == "zTXt") {
            const std::size_t keyEnd = std::string(reinterpret_cast<const char*>(data), length).find('\0');
            if (keyEnd == std::string::npos) {
                png.error = "a text chunk without its keyword's end";
                return png;
            }
            const std::string key(reinterpret_cast<const char*>(data), keyEnd);
            if (type == "tEXt") {
                png.texts[key] = std::string(reinterpret_cast<const char*>(data + keyEnd + 1), length - keyEnd - 1);
            } else {
                std::vector<unsigned char> text;
                // After the keyword's zero byte comes a compression method, which must be 0, and
                // then the zlib stream. The length is tested first, because the later operands
                // read that byte and subtract keyEnd + 2 from length.
                if (keyEnd + 2 > length || data[keyEnd + 1] != 0 ||
                    !inflateAll(data + keyEnd + 2, length - keyEnd - 2, text)) {
                    png.error = "a zTXt chunk that does not inflate";
                    return png;
                }
                png.texts[key] = std::string(text.begin(), text.end());
            }
        } else if (type == "IDAT") {
            // The IDAT chunks are pieces of one zlib stream, which can be split anywhere, so they
            // are joined before inflating.
            idat.insert(idat.end(), data, data + length);
        } else if (type == "IEND") {
            hasEnd = true;
        }
        at += 12 + length;
    }
    std::vector<unsigned char> raw;
    // The walk stops at IEND, so at differs from the file size when bytes follow it. An IHDR of
    // another length than 13 was passed over and shows up here as a missing header.
    if (!hasHeader || !hasEnd || at != bytes.size())
        png.error = "no header, no end, or bytes after the end";
    else if (!inflateAll(idat.data(), idat.size(), raw))
        png.error = "image data that does not inflate";
    else if (!unfilter(raw, png))
        png.error = "image data of the wrong size or with an unknown filter";
    return png;
}
