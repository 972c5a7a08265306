// Cuts the program's icon out of its own sprite picture: the large ornament
// of the lower-right quarter, with the mask as its alpha, scaled to a side
// (the window's icon is cut the same way, by the program).
//   tamberlo-make-icon PICTURE.jpg MASK.jpg SIDE OUT.png
//   tamberlo-make-icon PICTURE.jpg MASK.jpg SIDE OUT.ico
// An .ico holds the sizes Windows shows, 16 to 256 pixels but none larger
// than SIDE, each cut afresh and stored as a PNG.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "images/icon_cut.h"

// Rows lie top first with no padding, samples interleaved: pixel (x, y) starts at (y * width + x)
// * components.
struct Decoded {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<unsigned char> samples;
};

// Returns false only when the file can't be opened. On a fatal decoding error the standard libjpeg
// handler prints its message and exits the process, so no error path returns here to clean up.
static bool decodeJpeg(const char* path, Decoded& out)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::perror(path);
        return false;
    }
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    decoder.err = jpeg_std_error(&errors);  // a bad asset ends the tool
    jpeg_create_decompress(&decoder);
    jpeg_stdio_src(&decoder, file);
    jpeg_read_header(&decoder, TRUE);
    jpeg_start_decompress(&decoder);
    out.width = static_cast<int>(decoder.output_width);
    out.height = static_cast<int>(decoder.output_height);
    out.components = decoder.output_components;
    const size_t rowBytes = static_cast<size_t>(out.width) * out.components;
    out.samples.resize(rowBytes * out.height);
    // jpeg_read_scanlines moves output_scanline on, so the same counter picks the next row's place
    // in samples and ends the loop.
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = &out.samples[decoder.output_scanline * rowBytes];
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    return true;
}

// libpng hands over its output in pieces; the io pointer is the vector given to png_set_write_fn.
static void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed because a null flush function makes libpng use its own, which takes the io pointer for a
// FILE, and here it is a vector.
static void flushNothing(png_structp) {}

// Appends a PNG of side x side pixels, 4 bytes each, to out. After a failure out may hold part of
// an image, so callers must drop it.
static bool encodeRgbaPng(const std::vector<unsigned char>& rgba, int side, std::vector<unsigned char>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error in any call below jumps back here with a nonzero value, and the write
    // structures are freed before giving up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < side; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * side * 4]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Lowest byte first, whatever the machine's own order: 70 in 4 bytes gives 70, 0, 0, 0.
static void putLittle(std::vector<unsigned char>& out, unsigned value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The icon directory, one entry a size, then the images.
static bool encodeIco(const unsigned char* picture, int width, int height, int side, std::vector<unsigned char>& out)
{
    // For a side of 48 the loop keeps 16, 24, 32 and 48. images and sides grow together, so one
    // index serves both.
    static const int kSides[] = {16, 24, 32, 48, 64, 128, 256};
    std::vector<std::vector<unsigned char>> images;
    std::vector<int> sides;
    for (int s : kSides) {
        if (s > side)
            continue;
        images.emplace_back();
        if (!encodeRgbaPng(cutIcon(picture, width, height, s), s, images.back()))
            return false;
        sides.push_back(s);
    }
    putLittle(out, 0, 2);
    putLittle(out, 1, 2);  // an icon, not a cursor
    putLittle(out, static_cast<unsigned>(images.size()), 2);
    // Image data starts after the 6-byte header and the 16-byte entries: with four images, at 6 +
    // 16 * 4 = 70. If the first image takes 500 bytes, the second starts at 570. The images must
    // therefore be appended in the order of their entries.
    unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<unsigned char>(sides[i] & 0xFF));  // 256 is written as 0
        out.push_back(static_cast<unsigned char>(sides[i] & 0xFF));
        out.push_back(0);  // no palette
        out.push_back(0);
        putLittle(out, 1, 2);   // planes
        putLittle(out, 32, 2);  // bits a pixel
        putLittle(out, static_cast<unsigned>(images[i].size()), 4);
        putLittle(out, offset, 4);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const std::vector<unsigned char>& image : images)
        out.insert(out.end(), image.begin(), image.end());
    // A side below 16 leaves no image at all, which counts as a failure.
    return !images.empty();
}

static bool writeFile(const char* path, const std::vector<unsigned char>& bytes)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::perror(path);
        return false;
    }
    const bool isWritten = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; its result matters
    // because buffered bytes may only reach the disk, and fail, at that point.
    return std::fclose(file) == 0 && isWritten;
}

static bool endsWith(const char* text, const char* end)
{
    const size_t length = std::strlen(text), endLength = std::strlen(end);
    // The length test must come first, or a text shorter than the ending would be read from before
    // its start. Case counts: a name in ".ICO" is written as a PNG.
    return length >= endLength && std::strcmp(text + length - endLength, end) == 0;
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s PICTURE.jpg MASK.jpg SIDE OUT.png\n", argv[0]);
        return 2;
    }
    Decoded picture, mask;
    if (!decodeJpeg(argv[1], picture) || !decodeJpeg(argv[2], mask))
        return 1;
    const int side = std::atoi(argv[3]);
    // Equal sizes let one index address both pictures below. atoi gives 0 for text that is no
    // number, which side < 1 refuses; a picture 1024 wide allows sides up to 512.
    if (picture.components != 3 || mask.components != 1 || picture.width != mask.width ||
        picture.height != mask.height || side < 1 || side > picture.width / 2) {
        std::fprintf(stderr, "%s: unexpected pictures or side\n", argv[0]);
        return 1;
    }
    // Pixel 2 takes picture samples 6 to 8 into bytes 8 to 10 and mask sample 2 into byte 11.
    std::vector<unsigned char> joined(static_cast<size_t>(picture.width) * picture.height * 4);
    for (size_t i = 0; i < static_cast<size_t>(picture.width) * picture.height; ++i) {
        for (int c = 0; c < 3; ++c)
            joined[i * 4 + c] = picture.samples[i * 3 + c];
        joined[i * 4 + 3] = mask.samples[i];
    }
    std::vector<unsigned char> bytes;
    const bool isEncoded = endsWith(argv[4], ".ico")
                               ? encodeIco(joined.data(), picture.width, picture.height, side, bytes)
                               : encodeRgbaPng(cutIcon(joined.data(), picture.width, picture.height, side), side, bytes);
    // The output is opened only once encoding has succeeded, so a failed encoding leaves an
    // existing file as it was.
    return isEncoded && writeFile(argv[4], bytes) ? 0 : 1;
}
