/*
 * Reads snapshots back for the tests in two ways. readPng lets libpng decode the file into a
 * PngFile, with readInto doing the work inside the setjmp guard that libpng's error handling
 * needs. pngChunkTypes goes through the raw bytes instead and lists the chunks without decoding
 * them.
 */
#include "png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

// A broken file jumps out of here past the vectors' destructors; a test can
// live with that leak.
static void readInto(png_structp png, png_infop info, PngFile& out)
{
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_get_IHDR(png, info, &width, &height, &out.bitDepth, &out.colorType, &out.interlace,
                 &out.compressionMethod, &out.filterMethod);
    out.width = width;
    out.height = height;
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    out.rgb.assign(rowBytes * height, 0);
    // libpng writes through these pointers into out.rgb, so that vector must not be resized until
    // the image is read.
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = out.rgb.data() + y * rowBytes;
    png_read_image(png, rows.data());
    // Reads the chunks behind the image data too, so texts stored there would also be found below.
    png_read_end(png, info);
    png_textp text = nullptr;
    const int count = png_get_text(png, info, &text, nullptr);
    for (int i = 0; i < count; ++i)
        out.texts.push_back({text[i].key, std::string(text[i].text, text[i].text_length), text[i].compression});
}

PngFile readPng(const std::string& path)
{
    PngFile out;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        out.error = "cannot open " + path;
        return out;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 at first; an error inside libpng jumps back here with another value. isRead
    // is therefore set only after readInto has run to its end, and both branches reach the
    // cleanup.
    if (setjmp(png_jmpbuf(png))) {
        out.error = "libpng failed on " + path;
    } else {
        png_init_io(png, file);
        readInto(png, info, out);
        out.isRead = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return out;
}

// A file that cannot be opened gives an empty string, just like an empty file.
std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> pngChunkTypes(const std::string& path)
{
    const std::string bytes = readWholeFile(path);
    std::vector<std::string> types;
    // Skips the eight signature bytes, which are not checked here; neither are the CRCs.
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        // The cast matters where char is signed: a length byte of 0x80 would otherwise count as
        // -128.
        const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
        const std::size_t length = (std::size_t(b(0)) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
        types.push_back(bytes.substr(at + 4, 4));
        at += 12 + length;
    }
    return types;
}
