// Cuts the program's icon out of its own sprite picture: the large ornament
// of the lower-right quarter, with the mask as its alpha, scaled to a side
// (the window's icon is cut the same way, by the program).
//   tamberlo-make-icon PICTURE.jpg MASK.jpg SIDE OUT.png
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "images/icon_cut.h"

// Samples are interleaved, rows top first without padding: width * height * components bytes.
struct Decoded {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<unsigned char> samples;
};

// False means only that the file could not be opened; a JPEG that cannot be decoded ends the
// process in the library's standard error handler.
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
    // The output size and component count are valid only after the header is read and
    // decompression has started, so the buffer is sized after both.
    jpeg_read_header(&decoder, TRUE);
    jpeg_start_decompress(&decoder);
    out.width = static_cast<int>(decoder.output_width);
    out.height = static_cast<int>(decoder.output_height);
    out.components = decoder.output_components;
    const size_t rowBytes = static_cast<size_t>(out.width) * out.components;
    out.samples.resize(rowBytes * out.height);
    // The library advances output_scanline as it delivers rows, so it serves as both loop counter
    // and row offset.
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = &out.samples[decoder.output_scanline * rowBytes];
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    return true;
}

// Expects side * side pixels of four bytes each, rows top first.
static bool writeRgbaPng(const char* path, const std::vector<unsigned char>& rgba, int side)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::perror(path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a nonzero value, so a failure in any call
    // below frees its structures and closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < side; ++y)
        png_write_row(png, &rgba[static_cast<size_t>(y) * side * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a failure here, such as a full disk, counts as a
    // failed write.
    return std::fclose(file) == 0;
}

int main(int argc, char** argv)
{
    // Status 2 is for wrong usage, 1 for a failure with the files or values.
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s PICTURE.jpg MASK.jpg SIDE OUT.png\n", argv[0]);
        return 2;
    }
    Decoded picture, mask;
    if (!decodeJpeg(argv[1], picture) || !decodeJpeg(argv[2], mask))
        return 1;
    // Text that is not a number gives 0, which the check for side < 1 turns away.
    const int side = std::atoi(argv[3]);
    // The copy below relies on three colour samples and one mask sample per pixel at equal sizes.
    // The side may not exceed half the picture's width: 512 at most for a width of 1024.
    if (picture.components != 3 || mask.components != 1 || picture.width != mask.width ||
        picture.height != mask.height || side < 1 || side > picture.width / 2) {
        std::fprintf(stderr, "%s: unexpected pictures or side\n", argv[0]);
        return 1;
    }
    std::vector<unsigned char> joined(static_cast<size_t>(picture.width) * picture.height * 4);
    // One index serves both pictures. Pixel 2 takes picture samples 6 to 8 into bytes 8 to 10, and
    // mask sample 2 into byte 11 as its alpha.
    for (size_t i = 0; i < static_cast<size_t>(picture.width) * picture.height; ++i) {
        for (int c = 0; c < 3; ++c)
            joined[i * 4 + c] = picture.samples[i * 3 + c];
        joined[i * 4 + 3] = mask.samples[i];
    }
    const std::vector<unsigned char> rgba = cutIcon(joined.data(), picture.width, picture.height, side);
    return writeRgbaPng(argv[4], rgba, side) ? 0 : 1;
}
