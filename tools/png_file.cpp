/*
 * Encodes one RGB image through libpng, row by row, releasing the file and libpng's structs on
 * each way out.
 */
#include "tools/png_file.h"

#include "platform/files.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

bool writePngFile(const char* path, const unsigned char* rgb, int width, int height)
{
    std::FILE* file = platformOpenFile(path, "wb");
    if (file == nullptr) {
        std::perror(path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Also catches a null png, which the destroy call accepts.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        return false;
    }
    // A libpng error in the calls below jumps back here, so file, png and info must not be
    // reassigned in between.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "%s: cannot write the PNG\n", path);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // At width 4, row 2 starts at byte 2 * 4 * 3 = 24.
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgb + static_cast<long>(y) * width * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show only here.
    return std::fclose(file) == 0;
}
