/*
 * Decodes a PNG held in memory into an RGB picture, shrinking it by whole boxes of pixels. libpng
 * pulls its input through readBytes and reports errors through onError, both of which share one
 * PngRead. Rows of a plain picture go one at a time into addRow, which gathers them in a BoxShrink
 * and writes an output row when a box is full; interlaced ones are gathered whole first. Once the
 * jump point is set, errors, refusals and a stop all end in the one cleanup branch behind it.
 */
#include "images/png_picture.h"

#include "images/picture_limits.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// Interlaced pictures come out whole only after their last pass: up to this
// size they are read whole and shrunk after; beyond it, refused.
static constexpr std::size_t kMaxInterlacedPixels = std::size_t{16} * 1000 * 1000;

namespace {

struct PngRead {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    char why[256];
};

void readBytes(png_structp png, png_bytep to, png_size_t count)
{
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    // `at` never passes `size`, so the subtraction cannot wrap. png_error does not return, so the
    // copy below is not reached with too few bytes left.
    if (count > read->size - read->at)
        png_error(png, "the file ends early");
    std::memcpy(to, read->data + read->at, count);
    read->at += count;
}

void onError(png_structp png, png_const_charp message)
{
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    // The first reason is kept; a later message does not replace it.
    if (read->why[0] == '\0')
        std::snprintf(read->why, sizeof read->why, "damaged PNG: %s", message);
    // libpng does not allow an error handler to return. This lands at the setjmp in
    // decodePngPicture.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Sums of boxes of `factor` by `factor` RGB pixels, one output row at a time.
struct BoxShrink {
    int factor = 1, inWidth = 0, outWidth = 0;
    int rowsIn = 0;
    std::vector<std::uint32_t> sums;
};

// One row of RGB or RGBA samples (channels 3 or 4) into the box sums; a
// full box of rows gives an output row.
void addRow(BoxShrink& box, const std::uint8_t* row, int channels, Picture& out, int& outRow)
{
    // Columns right of the last full box are dropped: 4001 wide with factor 2 gives 2000 output
    // pixels from 4000 columns.
    for (int x = 0; x < box.outWidth * box.factor; ++x) {
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * channels;
        const std::uint32_t a = channels == 4 ? p[3] : 255;
        std::uint32_t* s = &box.sums[static_cast<std::size_t>(x / box.factor) * 3];
        // Laying over black is a multiplication by alpha, rounded: 200 at alpha 128 gives (25600 +
        // 127) / 255 = 100. With alpha 255 the sample comes out unchanged.
        for (int c = 0; c < 3; ++c)
            s[c] += (p[c] * a + 127) / 255;
    }
    if (++box.rowsIn < box.factor)
        return;
    const std::uint32_t count = static_cast<std::uint32_t>(box.factor * box.factor);
    std::uint8_t* o = out.rgb.data() + static_cast<std::size_t>(outRow) * out.width * 3;
    // Adding half the count rounds to nearest: with factor 2, a sum of 43 gives (43 + 2) / 4 = 11.
    for (std::size_t i = 0; i < box.sums.size(); ++i)
        o[i] = static_cast<std::uint8_t>((box.sums[i] + count / 2) / count);
    std::fill(box.sums.begin(), box.sums.end(), 0u);
    box.rowsIn = 0;
    ++outRow;
}

}  // namespace

bool decodePngPicture(const std::uint8_t* data, std::size_t size, int wantedSide, Picture& out, std::string& why,
                      const std::atomic<bool>* stop)
{
    PngRead read{data, size, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, onError, onWarning);
    if (png == nullptr) {
        why = "no memory to read a PNG";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // On the heap and held by plain pointers set before setjmp: a longjmp runs no destructors, so
    // the branch below must still find and delete them.
    BoxShrink* box = new BoxShrink;
    std::vector<std::uint8_t>* rows = new std::vector<std::uint8_t>;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete box;
        delete rows;
        out = Picture{};
        why = read.why[0] != '\0' ? read.why : "damaged PNG";
        return false;
    }
    // Sets the io pointer through which readBytes and onError find `read`, so it comes before the
    // first call that reads.
    png_set_read_fn(png, &read, readBytes);
    // Text and other chunks held in memory are bounded too.
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const bool isInterlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (std::size_t{width} * height > (isInterlaced ? kMaxInterlacedPixels : kMaxPicturePixels)) {
        std::snprintf(read.why, sizeof read.why, "a%s PNG of %u x %u pixels is larger than we read",
                      isInterlaced ? "n interlaced" : "", static_cast<unsigned>(width), static_cast<unsigned>(height));
        png_longjmp(png, 1);
    }
    const png_uint_32 shorter = width < height ? width : height;
    if (shorter < static_cast<png_uint_32>(kMinPictureSide)) {
        std::snprintf(read.why, sizeof read.why, "a PNG of %u x %u pixels is too small: %d a side at least",
                      static_cast<unsigned>(width), static_cast<unsigned>(height), kMinPictureSide);
        png_longjmp(png, 1);
    }
    // Palette, gray, 16-bit and tRNS pictures all become 8-bit RGB or RGBA. These requests must
    // precede png_read_update_info, after which png_get_channels counts the converted channels.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4) {
        std::snprintf(read.why, sizeof read.why, "a PNG of %d channels, which we do not show", channels);
        png_longjmp(png, 1);
    }

    // Rounded down, so the shorter side does not fall below `wantedSide`, which must be above
    // zero: 4000 x 3000 with 1024 gives factor 2 and 2000 x 1500. A picture already smaller gets
    // 0, raised to 1.
    box->factor = static_cast<int>(shorter / static_cast<png_uint_32>(wantedSide));
    if (box->factor < 1)
        box->factor = 1;
    box->inWidth = static_cast<int>(width);
    box->outWidth = static_cast<int>(width) / box->factor;
    box->sums.assign(static_cast<std::size_t>(box->outWidth) * 3, 0);
    out.width = box->outWidth;
    out.height = static_cast<int>(height) / box->factor;
    out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);
    const std::size_t rowBytes = std::size_t{width} * channels;
    int outRow = 0;
    if (passes == 1) {
        rows->resize(rowBytes);
        for (png_uint_32 y = 0; y < height; ++y) {
            if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
                std::snprintf(read.why, sizeof read.why, "stopped");
                png_longjmp(png, 1);
            }
            png_read_row(png, rows->data(), nullptr);
            // Rows left over below the last full box are still read from the file but added to
            // nothing.
            if (outRow < out.height)
                addRow(*box, rows->data(), channels, out, outRow);
        }
    } else {
        // Each pass fills in only its own pixels, so the rows must keep what earlier passes wrote.
        // At the interlaced limit with four channels this is 64 million bytes.
        rows->resize(rowBytes * height);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y) {
                if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
                    std::snprintf(read.why, sizeof read.why, "stopped");
                    png_longjmp(png, 1);
                }
                png_read_row(png, rows->data() + rowBytes * y, nullptr);
            }
        for (png_uint_32 y = 0; y < height && outRow < out.height; ++y)
            addRow(*box, rows->data() + rowBytes * y, channels, out, outRow);
    }
    // Reads what follows the pixels; an error here still fails the whole picture and empties
    // `out`.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete box;
    delete rows;
    return true;
}
