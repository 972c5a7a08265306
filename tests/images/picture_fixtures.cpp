/*
 * Builds pictures of known pixels in memory, encodes them as JPEG or PNG bytes, and edits encoded
 * bytes where a test needs an orientation tag or a false size. A TestPicture of packed RGB rows
 * goes into the encoders, and the tagging and claiming functions take finished bytes and return a
 * changed copy. The PNG makers differ only in the rows they prepare and share one libpng writer.
 * An encoder that fails returns an empty vector, so a caller can tell failure by emptiness.
 */
#include "picture_fixtures.h"

#include <png.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

Rgb TestPicture::at(int x, int y) const
{
    // Widened before multiplying, so a large picture's offset does not overflow int. In a picture
    // 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27. Nothing checks x and y: they must
    // lie inside the picture.
    const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    return {p[0], p[1], p[2]};
}

TestPicture onePicture(int width, int height, Rgb colour)
{
    TestPicture p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < p.rgb.size(); i += 3) {
        p.rgb[i] = colour.r;
        p.rgb[i + 1] = colour.g;
        p.rgb[i + 2] = colour.b;
    }
    return p;
}

Bytes jpegOf(const TestPicture& picture, int quality, bool isGray)
{
    tjhandle handle = tjInitCompress();
    // Left null with size 0 so that TurboJPEG allocates the output itself; such a buffer has to go
    // back through tjFree.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> gray;
    int result;
    if (isGray) {
        // One byte per pixel, taken from the green byte of each triple: gray pixel 2 comes from
        // RGB byte 7.
        gray.resize(picture.rgb.size() / 3);
        for (std::size_t i = 0; i < gray.size(); ++i)
            gray[i] = picture.rgb[3 * i + 1];
        result = tjCompress2(handle, gray.data(), picture.width, 0, picture.height, TJPF_GRAY, &out, &size, TJSAMP_GRAY,
                             quality, 0);
    } else {
        // A pitch of 0 tells TurboJPEG that the rows are packed. 4:4:4 keeps colour at full
        // resolution, so neighbouring pixels do not share averaged chroma.
        result = tjCompress2(handle, picture.rgb.data(), picture.width, 0, picture.height, TJPF_RGB, &out, &size,
                             TJSAMP_444, quality, 0);
    }
    Bytes bytes;
    if (result == 0)
        bytes.assign(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

Bytes withExifOrientation(const Bytes& jpeg, int orientation, bool isIntel)
{
    // The TIFF block: header, one IFD of one entry, no next IFD.
    auto put16 = [isIntel](Bytes& b, unsigned v) {
        if (isIntel) {
            b.push_back(static_cast<unsigned char>(v));
            b.push_back(static_cast<unsigned char>(v >> 8));
        } else {
            b.push_back(static_cast<unsigned char>(v >> 8));
            b.push_back(static_cast<unsigned char>(v));
        }
    };
    // The halves are ordered here and the bytes within them by put16, so both must follow the same
    // byte order: 8 becomes 08 00 00 00 for Intel and 00 00 00 08 for Motorola.
    auto put32 = [&put16, isIntel](Bytes& b, unsigned v) {
        put16(b, isIntel ? v & 0xFFFF : v >> 16);
        put16(b, isIntel ? v >> 16 : v & 0xFFFF);
    };
    Bytes tiff;
    if (isIntel) {
        tiff.push_back('I');
        tiff.push_back('I');
    } else {
        tiff.push_back('M');
        tiff.push_back('M');
    }
    put16(tiff, 42);
    // The IFD's offset from the start of the TIFF block: byte order mark (2), the 42 (2) and this
    // offset (4) make 8.
    put32(tiff, 8);
    put16(tiff, 1);         // entries
    put16(tiff, 0x0112);    // Orientation
    put16(tiff, 3);         // SHORT
    put32(tiff, 1);         // one value
    // A SHORT fills the first two bytes of the four-byte value field in either byte order. Written
    // with put32, a Motorola value would land in the second half and read as 0.
    put16(tiff, static_cast<unsigned>(orientation));
    put16(tiff, 0);         // the value field's other half
    put32(tiff, 0);         // no next IFD
    Bytes segment = {0xFF, 0xE1};
    // The length counts its own two bytes and the "Exif" identifier but not the marker. The TIFF
    // block is 8 + 2 + 12 + 4 = 26 bytes, so this is 34. It is written high byte first even for
    // Intel, since JPEG's own fields are big-endian.
    const std::size_t length = 2 + 6 + tiff.size();
    segment.push_back(static_cast<unsigned char>(length >> 8));
    segment.push_back(static_cast<unsigned char>(length));
    // Byte by byte: GCC 12 at -O3 warns falsely of an insert at a small
    // vector's end.
    for (const unsigned char b : {'E', 'x', 'i', 'f', '\0', '\0'})
        segment.push_back(b);
    for (const unsigned char b : tiff)
        segment.push_back(b);
    // The start-of-image marker has to stay first, so the segment goes in after these two bytes.
    // The input must hold at least that many.
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    for (const unsigned char b : segment)
        out.push_back(b);
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t size)
{
    // The pointer handed to png_set_write_fn comes back here. libpng calls this many times for one
    // picture, so the bytes are appended.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Passed because libpng, given no flush function, falls back to one that takes the output pointer
// for a FILE.
void noFlush(png_structp) {}

// Rows of `bytesPerRow` bytes through libpng with the header given.
Bytes writePng(int width, int height, int bitDepth, int colourType, bool isInterlaced, const std::vector<std::uint8_t>& rows,
               std::size_t bytesPerRow, const png_color* palette = nullptr, int nbrColours = 0)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this has to stand before the calls that can
    // fail. A header it rejects then ends in an empty result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, colourType,
                 isInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette != nullptr)
        png_set_PLTE(png, info, palette, nbrColours);
    // png_set_rows keeps these pointers rather than the pixels, so both this vector and the rows
    // must live until png_write_png returns.
    std::vector<png_bytep> pointers(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        pointers[static_cast<std::size_t>(y)] = const_cast<png_bytep>(rows.data() + bytesPerRow * y);
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

Bytes pngOf(const TestPicture& picture, bool isInterlaced)
{
    return writePng(picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, isInterlaced, picture.rgb,
                    static_cast<std::size_t>(picture.width) * 3);
}

Bytes pngWithAlpha(const TestPicture& picture, std::uint8_t alpha)
{
    std::vector<std::uint8_t> rgba(picture.rgb.size() / 3 * 4);
    for (std::size_t i = 0; i < picture.rgb.size() / 3; ++i) {
        std::memcpy(&rgba[4 * i], &picture.rgb[3 * i], 3);
        rgba[4 * i + 3] = alpha;
    }
    return writePng(picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, rgba,
                    static_cast<std::size_t>(picture.width) * 4);
}

Bytes palettePngOf(int width, int height, Rgb colour)
{
    // Every pixel has index 1, while entry 0 is black, so a reader that ignores the indices shows
    // up as black.
    const png_color palette[2] = {{0, 0, 0}, {colour.r, colour.g, colour.b}};
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height, 1);
    return writePng(width, height, 8, PNG_COLOR_TYPE_PALETTE, false, rows, static_cast<std::size_t>(width), palette, 2);
}

Bytes gray16PngOf(int width, int height, std::uint16_t level)
{
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 2);
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        // PNG stores 16-bit samples high byte first: level 0x1234 is written as 12 34.
        rows[i] = static_cast<std::uint8_t>(level >> 8);
        rows[i + 1] = static_cast<std::uint8_t>(level);
    }
    return writePng(width, height, 16, PNG_COLOR_TYPE_GRAY, false, rows, static_cast<std::size_t>(width) * 2);
}

Bytes pngClaiming(const Bytes& png, std::uint32_t width, std::uint32_t height)
{
    Bytes out = png;
    // Signature (8), length (4), "IHDR" (4), then width and height.
    for (int i = 0; i < 4; ++i) {
        // Both sizes are big-endian: a width of 300 puts 00 00 01 2C at bytes 16 to 19.
        out[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        out[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from byte
    // 12, stored right after them at byte 29. It is computed once the new sizes are in place, or
    // readers would reject the header before looking at the size.
    const uLong crc = crc32(crc32(0, nullptr, 0), out.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        out[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    return out;
}

Bytes jpegClaiming(const Bytes& jpeg, std::uint16_t width, std::uint16_t height)
{
    Bytes out = jpeg;
    // SOF0: marker (2), length (2), precision (1), then height and width.
    for (std::size_t i = 2; i + 8 < out.size(); ++i)
        if (out[i] == 0xFF && out[i + 1] == 0xC0) {
            // Height comes before width in the frame header. A claimed width of 640 (0x0280) puts
            // 02 and 80 at offsets 7 and 8. Without a match the copy is returned unchanged.
            out[i + 5] = static_cast<unsigned char>(height >> 8);
            out[i + 6] = static_cast<unsigned char>(height);
            out[i + 7] = static_cast<unsigned char>(width >> 8);
            out[i + 8] = static_cast<unsigned char>(width);
            break;
        }
    return out;
}

bool writeBytes(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and closing counts toward success because
    // buffered bytes may fail only then.
    return std::fclose(file) == 0 && ok;
}

namespace {

// Turns of our own, from EXIF's table of what each orientation means:
// the upright view is the stored picture flipped, turned or both.
TestPicture flippedLeftRight(const TestPicture& p)
{
    TestPicture out = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            std::memcpy(&out.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3],
                        &p.rgb[(static_cast<std::size_t>(y) * p.width + (p.width - 1 - x)) * 3], 3);
    return out;
}

TestPicture flippedUpDown(const TestPicture& p)
{
    TestPicture out = p;
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&out.rgb[static_cast<std::size_t>(y) * p.width * 3],
                    &p.rgb[static_cast<std::size_t>(p.height - 1 - y) * p.width * 3], static_cast<std::size_t>(p.width) * 3);
    return out;
}

// Rows become columns: the picture mirrored about its main diagonal.
TestPicture transposed(const TestPicture& p)
{
    // The sides swap, and pixel (x, y) is read from (y, x): rows ABC, DEF become AD, BE, CF.
    TestPicture out;
    out.width = p.height;
    out.height = p.width;
    out.rgb.resize(p.rgb.size());
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            std::memcpy(&out.rgb[(static_cast<std::size_t>(y) * out.width + x) * 3],
                        &p.rgb[(static_cast<std::size_t>(x) * p.width + y) * 3], 3);
    return out;
}

}  // namespace

TestPicture storedFor(const TestPicture& upright, int orientation)
{
    // Applies the inverse of the turn a viewer makes. For 6, rows ABC, DEF transpose to AD, BE, CF
    // and flip to CF, BE, AD, which a clockwise quarter turn makes upright again. Orientations 5
    // to 8 swap width and height; 1 and values out of range return the picture as it is.
    switch (orientation) {
    case 2: return flippedLeftRight(upright);
    case 3: return flippedUpDown(flippedLeftRight(upright));
    case 4: return flippedUpDown(upright);
    case 5: return transposed(upright);
    case 6: return flippedUpDown(transposed(upright));      // stored turned a quarter anticlockwise
    case 7: return flippedUpDown(flippedLeftRight(transposed(upright)));
    case 8: return flippedLeftRight(transposed(upright));   // stored turned a quarter clockwise
    default: return upright;
    }
}
