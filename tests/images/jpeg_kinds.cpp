/*
 * Makes small JPEG files in memory, most by running one gradient through libjpeg's encoder with
 * different colour spaces and codings. The 12-bit file is written marker by marker instead, and
 * the many-scan file is an encoded one with its last scan copied. The functions share no state,
 * and the same arguments give the same picture.
 */
#include "jpeg_kinds.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include <jpeglib.h>

namespace {

enum class Coding { Baseline, Progressive, Arithmetic };

JpegBytes encode(int width, int height, int components, J_COLOR_SPACE in, J_COLOR_SPACE out, Coding coding)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The standard error handler ends the process on a fatal error, so encode has no failure to
    // report.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates one and grows it as needed. The pointer and size
    // are final only after jpeg_finish_compress, and the caller frees the memory.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = in;
    // The defaults depend on in_color_space, and they reset the output colour space and the
    // coding. The settings below must therefore follow, with the progression last of the colour
    // settings because its scans are chosen by the output space.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, out);
    if (coding == Coding::Progressive)
        jpeg_simple_progression(&cinfo);
    if (coding == Coding::Arithmetic)
        cinfo.arith_code = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        // A ramp from 0 to 255 along the row, shifted by 37 a row and 80 a component, wrapping at
        // 256. At width 32, x 31, y 1, c 1 it gives 255 + 37 + 80 = 372, stored as 116. A width of
        // 1 divides by 1 instead of 0.
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                row[std::size_t(x) * components + c] =
                    static_cast<unsigned char>((x * 255 / (width > 1 ? width - 1 : 1) + y * 37 + c * 80) & 255);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    JpegBytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// High byte first, the order JPEG uses for lengths and sizes: 300 becomes 1, 44.
void put16(JpegBytes& out, int value)
{
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

}  // namespace

JpegBytes arithmeticRgbJpeg(int width, int height)
{
    return encode(width, height, 3, JCS_RGB, JCS_YCbCr, Coding::Arithmetic);
}

JpegBytes progressiveRgbJpeg(int width, int height)
{
    return encode(width, height, 3, JCS_RGB, JCS_YCbCr, Coding::Progressive);
}

// Any count other than 1 gives a three-component colour file.
JpegBytes baselineJpeg(int width, int height, int components)
{
    return components == 1 ? encode(width, height, 1, JCS_GRAYSCALE, JCS_GRAYSCALE, Coding::Baseline)
                           : encode(width, height, 3, JCS_RGB, JCS_YCbCr, Coding::Baseline);
}

JpegBytes cmykJpeg(int width, int height, bool asYcck)
{
    return encode(width, height, 4, JCS_CMYK, asYcck ? JCS_YCCK : JCS_CMYK, Coding::Baseline);
}

// JCS_UNKNOWN at both ends stores the two components as they are, without colour conversion.
JpegBytes twoComponentJpeg(int width, int height)
{
    return encode(width, height, 2, JCS_UNKNOWN, JCS_UNKNOWN, Coding::Baseline);
}

// Byte by byte: GCC 12 at -O3 warns falsely of an insert at a small
// vector's end.
static void append(JpegBytes& out, std::initializer_list<unsigned char> bytes)
{
    for (const unsigned char b : bytes)
        out.push_back(b);
}

// One 8 x 8 block of a 12-bit gray picture, every coefficient 0: a
// quantisation table, an extended sequential frame, a DC and an AC table
// each with the one code "0" (DC difference 0, end of block), and a scan
// whose data is those two bits, padded with ones.
JpegBytes twelveBitGrayJpeg()
{
    JpegBytes out = {0xFF, 0xD8};
    append(out, {0xFF, 0xDB});
    // A segment's length counts its own two bytes: with the table's number and 64 entries it is
    // 67.
    put16(out, 2 + 1 + 64);
    out.push_back(0x00);
    out.insert(out.end(), 64, 1);
    append(out, {0xFF, 0xC1});
    put16(out, 8 + 3);
    out.push_back(12);
    put16(out, 8);
    put16(out, 8);
    append(out, {1, 1, 0x11, 0});
    // The high four bits choose the class, 0 for DC and 1 for AC, and the low four the table's
    // number.
    for (const unsigned char tableClass : {0x00, 0x10}) {
        append(out, {0xFF, 0xC4});
        put16(out, 2 + 1 + 16 + 1);
        out.push_back(tableClass);
        // Sixteen counts, one for each code length: a single code of 1 bit, none of 2 to 16. The
        // byte after them is that code's symbol, 0.
        out.push_back(1);
        out.insert(out.end(), 15, 0);
        out.push_back(0x00);
    }
    append(out, {0xFF, 0xDA});
    put16(out, 6 + 2);
    // One component, number 1, using DC and AC table 0, with coefficients 0 to 63 in a single
    // pass.
    append(out, {1, 1, 0x00, 0, 63, 0});
    out.push_back(0x3F);
    append(out, {0xFF, 0xD9});
    return out;
}

// The last scan (its header and data, up to the end marker) once more and
// once more: the decoder warns of a bogus progression and goes on.
JpegBytes manyScanJpeg(int scans, int components)
{
    const JpegBytes base = components == 1 ? encode(16, 16, 1, JCS_GRAYSCALE, JCS_GRAYSCALE, Coding::Progressive)
                                           : encode(16, 16, 3, JCS_RGB, JCS_YCbCr, Coding::Progressive);
    std::size_t lastScan = 0;
    // Scan data puts a 0 after each 0xFF byte, so this pair cannot turn up inside it.
    for (std::size_t i = 2; i + 1 < base.size(); ++i)
        if (base[i] == 0xFF && base[i + 1] == 0xDA)
            lastScan = i;
    int have = 0;
    for (std::size_t i = 2; i + 1 < base.size(); ++i)
        have += base[i] == 0xFF && base[i + 1] == 0xDA;
    // Leaves out the two bytes of the end marker, which goes back on after the copies.
    const std::size_t end = base.size() - 2;
    JpegBytes out(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(end));
    // If the encoder made 6 scans and 150 are asked for, 144 copies follow. Asking for no more
    // than it made leaves the picture as it is.
    for (int k = have; k < scans; ++k)
        out.insert(out.end(), base.begin() + static_cast<std::ptrdiff_t>(lastScan),
                   base.begin() + static_cast<std::ptrdiff_t>(end));
    append(out, {0xFF, 0xD9});
    return out;
}

std::vector<std::pair<std::string, JpegBytes>> jpegKindSamples()
{
    return {
        {"arithmetic_rgb_32x16", arithmeticRgbJpeg(32, 16)},
        {"progressive_rgb_45x29", progressiveRgbJpeg(45, 29)},
        {"baseline_rgb_13x7", baselineJpeg(13, 7, 3)},
        {"baseline_gray_1x1", baselineJpeg(1, 1, 1)},
        {"baseline_gray_17x3", baselineJpeg(17, 3, 1)},
        {"cmyk_16x16", cmykJpeg(16, 16, false)},
        {"ycck_16x16", cmykJpeg(16, 16, true)},
        {"two_components_8x8", twoComponentJpeg(8, 8)},
        {"twelve_bit_gray_8x8", twelveBitGrayJpeg()},
        {"progressive_gray_150_scans", manyScanJpeg(150)},
    };
}
