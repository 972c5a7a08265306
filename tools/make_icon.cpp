// Cuts the program's icon out of its own sprite picture: the large ornament
// of the lower-right quarter, with the mask as its alpha, scaled to a side.
//   tamberlo-make-icon PICTURE.jpg MASK.jpg SIDE OUT.png
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <png.h>

struct Decoded {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<unsigned char> samples;
};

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
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = &out.samples[decoder.output_scanline * rowBytes];
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    return true;
}

static bool writeRgbaPng(const char* path, const std::vector<unsigned char>& rgba, int side)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::perror(path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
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
    return std::fclose(file) == 0;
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
    if (picture.components != 3 || mask.components != 1 || picture.width != mask.width ||
        picture.height != mask.height || side < 1 || side > picture.width / 2) {
        std::fprintf(stderr, "%s: unexpected pictures or side\n", argv[0]);
        return 1;
    }
    // Box filter over the quarter, alpha-weighted so the dark rim does not bleed in.
    const int quarter = picture.width / 2;
    const int left = picture.width - quarter, top = picture.height - quarter;
    std::vector<unsigned char> rgba(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int x0 = left + x * quarter / side, x1 = left + (x + 1) * quarter / side;
            const int y0 = top + y * quarter / side, y1 = top + (y + 1) * quarter / side;
            double r = 0, g = 0, b = 0, a = 0;
            int count = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const size_t i = static_cast<size_t>(sy) * picture.width + sx;
                    const double alpha = mask.samples[i] / 255.0;
                    r += picture.samples[i * 3] * alpha;
                    g += picture.samples[i * 3 + 1] * alpha;
                    b += picture.samples[i * 3 + 2] * alpha;
                    a += alpha;
                    ++count;
                }
            }
            unsigned char* out = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            out[0] = static_cast<unsigned char>(a > 0 ? r / a + 0.5 : 0);
            out[1] = static_cast<unsigned char>(a > 0 ? g / a + 0.5 : 0);
            out[2] = static_cast<unsigned char>(a > 0 ? b / a + 0.5 : 0);
            out[3] = static_cast<unsigned char>(255.0 * a / count + 0.5);
        }
    }
    return writeRgbaPng(argv[4], rgba, side) ? 0 : 1;
}
