#include "images/jpeg_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "images/jpeg_error.h"
#include "images/jpeg_scan_limit.h"
#include "images/memory_source.h"
#include "images/texture_image.h"
#include "images/texture_upload.h"
#include "resources/resources.h"

// Both loaders hold everything that must survive a long jump from the
// library in memory: the decompressor and error manager by address, and
// the blob and pixel pointers as volatile locals. Nothing between the
// recovery point and the library calls has a destructor to skip.

namespace {

// Releases what a failed load made. The record keeps no pixel buffer and
// textureId is untouched, so the caller's zero stays.
bool abandon(jpeg_decompress_struct& cinfo, ResourceBlob* blob, unsigned char* pixels, TextureImage& image)
{
    jpeg_destroy_decompress(&cinfo);
    delete blob;
    if (pixels != nullptr) {
        std::free(pixels);
        image.pixels = nullptr;
    }
    return false;
}

// Sixteen times our largest picture. A damaged header can claim 65500 by
// 65500 pixels, for which the library and we would take gigabytes before
// the first row is read.
constexpr std::size_t kMaxPixels = std::size_t{4096} * 4096;

const char* colourSpaceName(J_COLOR_SPACE space)
{
    switch (space) {
    case JCS_CMYK:
        return "CMYK";
    case JCS_YCCK:
        return "YCCK";
    default:
        return "unknown";
    }
}

// Header and start with the library's defaults: full size, RGB out of a
// colour image and gray out of a gray one. Whatever else comes out (CMYK's
// four channels, a colour space the file does not name) the upload would
// take for RGBA or alpha and show wrong.
bool startImage(jpeg_decompress_struct& cinfo, ResourceBlob* blob)
{
    if (blob == nullptr)
        return false;
    installMemorySource(&cinfo, blob);
    jpeg_read_header(&cinfo, TRUE);
    if (std::size_t{cinfo.image_width} * cinfo.image_height > kMaxPixels) {
        std::fprintf(stderr, "tamberlo: a picture of %u x %u is too large to load\n", cinfo.image_width,
                     cinfo.image_height);
        return false;
    }
    if (cinfo.out_color_space != JCS_GRAYSCALE && cinfo.out_color_space != JCS_RGB) {
        std::fprintf(stderr, "tamberlo: picture refused: its colour space (%s, %d components) cannot be shown\n",
                     colourSpaceName(cinfo.jpeg_color_space), cinfo.num_components);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    return true;
}

// Each picture row is decoded straight into the last three quarters of its
// own RGBA row and spread to whole pixels from the left: pixel x is written
// to bytes 4x..4x+3 after its samples at w+3x..w+3x+2 are read, and never
// reaches the samples of pixel x+1, so nothing unread is overwritten. One
// pass over memory the decoder has just warmed, where copying out of a
// separate row buffer cost the loader a fifth of its time.
void decodeRgbRowInPlace(jpeg_decompress_struct& cinfo, unsigned char* rgba, std::size_t width)
{
    unsigned char* samples = rgba + width;
    JSAMPROW row = samples;
    jpeg_read_scanlines(&cinfo, &row, 1);
    for (std::size_t x = 0; x < width; ++x) {
        const unsigned char r = samples[3 * x], g = samples[3 * x + 1], b = samples[3 * x + 2];
        rgba[4 * x] = r;
        rgba[4 * x + 1] = g;
        rgba[4 * x + 2] = b;
        rgba[4 * x + 3] = 0;  // the mask's, once it is decoded
    }
}

JSAMPARRAY rowBuffer(jpeg_decompress_struct& cinfo)
{
    JDIMENSION samples = cinfo.output_width * cinfo.output_components;
    return (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, samples, 1);
}

}  // namespace

bool decodeMaskedJpeg(TextureImage& image, const char* pictureName, const char* maskName, ResourceLookup lookup)
{
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err;
    JpegScanLimit scans;
    ResourceBlob* volatile blob = nullptr;
    unsigned char* volatile pixels = nullptr;
    cinfo.err = useJpegErrorManager(err);
    if (setjmp(err.recovery))
        return abandon(cinfo, blob, pixels, image);
    jpeg_create_decompress(&cinfo);
    limitJpegScans(cinfo, scans);

    blob = fetchResourceBlob(pictureName, lookup);
    if (!startImage(cinfo, blob) || cinfo.output_components != 3)
        return abandon(cinfo, blob, pixels, image);
    const std::size_t width = cinfo.output_width, height = cinfo.output_height;
    pixels = static_cast<unsigned char*>(std::calloc(width * height, 4));
    if (pixels == nullptr)
        return abandon(cinfo, blob, pixels, image);
    image.pixels = pixels;
    image.width = static_cast<std::int32_t>(width);
    image.height = static_cast<std::int32_t>(height);
    image.bitsPerPixel = 32;

    while (cinfo.output_scanline < cinfo.output_height)
        decodeRgbRowInPlace(cinfo, image.pixels + cinfo.output_scanline * width * 4, width);
    jpeg_finish_decompress(&cinfo);
    delete blob;
    blob = nullptr;

    // The same decompressor reads the mask; its alpha must line up with
    // the picture pixel for pixel.
    blob = fetchResourceBlob(maskName, lookup);
    if (!startImage(cinfo, blob) || cinfo.output_components != 1 || cinfo.output_width != width ||
        cinfo.output_height != height)
        return abandon(cinfo, blob, pixels, image);
    JSAMPARRAY row = rowBuffer(cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* out = image.pixels + cinfo.output_scanline * width * 4;
        jpeg_read_scanlines(&cinfo, row, 1);
        for (std::size_t x = 0; x < width; ++x)
            out[x * 4 + 3] = row[0][x];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    delete blob;
    return true;
}

bool decodeJpeg(TextureImage& image, const char* name, ResourceLookup lookup)
{
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err;
    JpegScanLimit scans;
    ResourceBlob* volatile blob = nullptr;
    unsigned char* volatile pixels = nullptr;
    cinfo.err = useJpegErrorManager(err);
    if (setjmp(err.recovery))
        return abandon(cinfo, blob, pixels, image);
    jpeg_create_decompress(&cinfo);
    limitJpegScans(cinfo, scans);

    blob = fetchResourceBlob(name, lookup);
    if (!startImage(cinfo, blob))
        return abandon(cinfo, blob, pixels, image);
    const std::size_t rowLength = std::size_t{cinfo.output_width} * cinfo.output_components;
    const std::size_t height = cinfo.output_height;
    pixels = static_cast<unsigned char*>(std::calloc(rowLength, height));
    if (pixels == nullptr)
        return abandon(cinfo, blob, pixels, image);
    image.pixels = pixels;
    image.width = static_cast<std::int32_t>(cinfo.output_width);
    image.height = static_cast<std::int32_t>(height);
    image.bitsPerPixel = 8 * cinfo.output_components;

    // Rows go straight where they belong: a row buffer would only add a copy.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.pixels + cinfo.output_scanline * rowLength;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    delete blob;
    return true;
}

bool loadMaskedJpeg(TextureImage& image, const char* pictureName, const char* maskName, ResourceLookup lookup)
{
    return decodeMaskedJpeg(image, pictureName, maskName, lookup) && uploadTexture(image);
}

bool loadJpeg(TextureImage& image, const char* name, ResourceLookup lookup)
{
    return decodeJpeg(image, name, lookup) && uploadTexture(image);
}

bool loadMaskedJpegResource(TextureImage& image, const char* pictureName, const char* maskName)
{
    return loadMaskedJpeg(image, pictureName, maskName, findResource);
}

bool loadJpegResource(TextureImage& image, const char* name)
{
    return loadJpeg(image, name, findResource);
}
