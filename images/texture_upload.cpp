/*
 * Hands decoded pixels to GL as a mipmapped 2D texture and then frees them, so the record trades
 * its pixel buffer for a texture id.
 */
#include "images/texture_upload.h"

#include <cstdlib>

#include <GL/gl.h>
#include <GL/glu.h>

#include "images/texture_image.h"

namespace {

GLenum formatFor(std::int32_t bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 8:
    case 16:
        return GL_ALPHA;
    case 24:
        return GL_RGB;
    default:
        return GL_RGBA;
    }
}

}  // namespace

bool uploadTexture(TextureImage& image)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    image.textureId = id;
    glBindTexture(GL_TEXTURE_2D, id);
    GLenum format = formatFor(image.bitsPerPixel);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // Rows follow each other with no padding, whatever their length.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // At an alignment of 4, a 24-bit image 5 pixels wide would be read at 16 bytes a row instead
    // of its 15, and come out sheared.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GLU makes every level down to 1 by 1; the mipmapped minifying filter needs them all for the
    // texture to be complete.
    gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), image.width, image.height, format, GL_UNSIGNED_BYTE,
                      image.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    std::free(image.pixels);
    image.pixels = nullptr;
    return true;
}
