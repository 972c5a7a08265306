// Arbitrary bytes through both JPEG loaders, from the memory source to the
// texture upload, in a real GL context. The loaders find their bytes
// through the lookup they are given: here copies of the fuzzer's input that
// end at an unreadable page, since the JPEG library itself is not
// instrumented and a read past the end would otherwise go unseen.
//
// Input: one byte choosing the loader. Even: loadJpeg on the rest. Odd:
// loadMaskedJpeg, with the picture's length in the next four bytes (little
// end first, cut to what is there), the picture, and the rest as the mask.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <GL/gl.h>

#include "image_bytes.h"
#include "images/exif_orientation.h"
#include "images/jpeg_loader.h"
#include "images/picture_file.h"
#include "images/picture_limits.h"
#include "images/texture_image.h"
#include "platform/offscreen_gl.h"

namespace {

OffscreenGL* gl = nullptr;  // current for the whole run

// What every load must leave behind, loaded or not.
void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "jpeg_loader_fuzzer: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gl = createOffscreenGL(16, 16);
    if (gl == nullptr)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    if ((data[0] & 3) == 2) {
        GuardedBytes bytes({data + 1, data + size});
        Picture picture;
        std::string why;
        const bool ok = decodePictureBytes(bytes.data(), bytes.size(), kWantedPictureSide, picture, why);
        check(ok != picture.rgb.empty(), "a decode's result and its pixels disagree");
        check(ok || !why.empty(), "refused without a reason");
        check(why.find('\n') == std::string::npos, "a reason of more than one line");
        if (ok) {
            check(picture.width > 0 && picture.height > 0, "decoded an empty picture");
            check(picture.rgb.size() == std::size_t{3} * picture.width * picture.height, "pixels of the wrong size");
        }
        return 0;
    }
    if ((data[0] & 3) == 3) {
        // What follows the APP1 marker and its length: EXIF's header first.
        std::vector<unsigned char> payload = {'E', 'x', 'i', 'f', 0, 0};
        payload.insert(payload.end(), data + 1, data + size);
        GuardedBytes bytes(payload);
        const int orientation = exifOrientation(bytes.data(), bytes.size());
        check(orientation >= 1 && orientation <= 8, "an orientation out of range");
        return 0;
    }
    const bool isMasked = (data[0] & 1) != 0;
    data += 1;
    size -= 1;
    TextureImage image{};
    bool loaded = false;
    if (!isMasked) {
        serveImages({{"picture", {data, data + size}}});
        loaded = loadJpeg(image, "picture", servedImage);
    } else {
        if (size < 4)
            return 0;
        std::size_t pictureSize = data[0] | data[1] << 8 | data[2] << 16 | std::size_t{data[3]} << 24;
        data += 4;
        size -= 4;
        if (pictureSize > size)
            pictureSize = size;
        serveImages({{"picture", {data, data + pictureSize}}, {"mask", {data + pictureSize, data + size}}});
        loaded = loadMaskedJpeg(image, "picture", "mask", servedImage);
    }
    check(image.pixels == nullptr, "a pixel buffer outlived the load");
    if (loaded) {
        check(image.textureId != 0, "loaded without a texture");
        check(image.width > 0 && image.height > 0, "loaded an empty picture");
        check(!isMasked || image.bitsPerPixel == 32, "masked picture not RGBA");
        GLuint texture = image.textureId;
        glDeleteTextures(1, &texture);
    } else {
        check(image.textureId == 0, "failed with a texture");
    }
    check(glGetError() == GL_NO_ERROR, "the upload left a GL error");
    return 0;
}
