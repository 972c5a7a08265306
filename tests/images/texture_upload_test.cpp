// uploadTexture in a real GL context: the texture's state, its format by
// pixel size, and pixels read back as they were given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <GL/gl.h>
#include <GL/glu.h>

#include "images/texture_image.h"
#include "images/texture_upload.h"
#include "support/gl_fixture.h"

namespace {

// A record the way the loaders hand it over: a malloc'ed copy.
TextureImage makeImage(int width, int height, int bitsPerPixel, const std::vector<unsigned char>& bytes)
{
    TextureImage image{};
    image.pixels = static_cast<unsigned char*>(std::malloc(bytes.size()));
    std::memcpy(image.pixels, bytes.data(), bytes.size());
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bitsPerPixel;
    return image;
}

std::vector<unsigned char> pattern(std::size_t size)
{
    std::vector<unsigned char> out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<unsigned char>(17 + 37 * i);
    return out;
}

GLint level0(GLenum what)
{
    GLint v = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &v);
    return v;
}

std::vector<unsigned char> readBack(GLenum format, std::size_t size)
{
    std::vector<unsigned char> out(size);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
    return out;
}

using TextureUploadTest = GLTest;

TEST_F(TextureUploadTest, LeavesAMipmappedRepeatingTextureBound)
{
    TextureImage image = makeImage(8, 4, 32, pattern(8 * 4 * 4));
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    ASSERT_TRUE(uploadTexture(image));
    EXPECT_NE(image.textureId, 0u);
    EXPECT_EQ(image.pixels, nullptr);

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), image.textureId);
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
    EXPECT_EQ(v, GL_LINEAR_MIPMAP_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v);
    EXPECT_EQ(v, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &v);
    EXPECT_EQ(v, GL_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &v);
    EXPECT_EQ(v, GL_REPEAT);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &v);
    EXPECT_EQ(v, GL_MODULATE);

    // The whole chain down to 1 x 1: 8x4, 4x2, 2x1, 1x1.
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureUploadTest, PixelSizeChoosesTheFormat)
{
    struct Case {
        int bitsPerPixel;
        GLenum format;
        int bytesPerPixel;  // read back in that format
    };
    const Case cases[] = {
        {8, GL_ALPHA, 1},
        {16, GL_ALPHA, 1},
        {24, GL_RGB, 3},
        {32, GL_RGBA, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        // Four rows of four pixels; a 16-bit record only ever has its
        // first bytes read as alpha.
        std::vector<unsigned char> bytes = pattern(4 * 4 * c.bitsPerPixel / 8);
        TextureImage image = makeImage(4, 4, c.bitsPerPixel, bytes);
        ASSERT_TRUE(uploadTexture(image));
        EXPECT_EQ(level0(GL_TEXTURE_INTERNAL_FORMAT), GLint(c.format));
        EXPECT_EQ(level0(GL_TEXTURE_ALPHA_SIZE) > 0, c.format != GL_RGB);
        EXPECT_EQ(level0(GL_TEXTURE_RED_SIZE) > 0, c.format != GL_ALPHA);
        std::vector<unsigned char> expected(bytes.begin(), bytes.begin() + 16 * c.bytesPerPixel);
        EXPECT_EQ(readBack(c.format, expected.size()), expected);
    }
}

TEST_F(TextureUploadTest, RowsArePackedWhateverTheirLength)
{
    // Rows of 6 and 2 bytes: with the default alignment of 4, GL would
    // skip bytes at the end of each row.
    struct Case {
        int width, height, bitsPerPixel;
        GLenum format;
    };
    const Case cases[] = {
        {2, 4, 24, GL_RGB},
        {1, 8, 24, GL_RGB},
        {2, 8, 8, GL_ALPHA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.bitsPerPixel);
        std::vector<unsigned char> bytes = pattern(std::size_t(c.width) * c.height * c.bitsPerPixel / 8);
        TextureImage image = makeImage(c.width, c.height, c.bitsPerPixel, bytes);
        ASSERT_TRUE(uploadTexture(image));
        EXPECT_EQ(readBack(c.format, bytes.size()), bytes);
    }
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4) << "the upload restores the caller's alignment";
}

TEST_F(TextureUploadTest, OddSizedPictureIsScaledFromItsPackedRows)
{
    // 3 x 5 RGB: 9-byte rows, each row one colour, the colours climbing
    // down the picture. The mipmap builder scales it to 4 x 4 first; read
    // from packed rows every scaled row is still one colour and the colours
    // still climb. Read with row padding, colours of two rows would mix
    // within a row.
    std::vector<unsigned char> bytes;
    for (int row = 0; row < 5; ++row)
        for (int x = 0; x < 3; ++x)
            bytes.insert(bytes.end(), {static_cast<unsigned char>(20 + 50 * row),
                                       static_cast<unsigned char>(230 - 45 * row),
                                       static_cast<unsigned char>(90 + 30 * row)});
    TextureImage image = makeImage(3, 5, 24, bytes);
    ASSERT_TRUE(uploadTexture(image));
    ASSERT_EQ(level0(GL_TEXTURE_WIDTH), 4);
    ASSERT_EQ(level0(GL_TEXTURE_HEIGHT), 4);
    std::vector<unsigned char> got = readBack(GL_RGB, 4 * 4 * 3);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const unsigned char* first = &got[row * 12];
        for (int x = 1; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(got[row * 12 + x * 3 + c], first[c]) << "pixel " << x << " channel " << c;
        if (row > 0) {
            const unsigned char* above = &got[(row - 1) * 12];
            EXPECT_GT(first[0], above[0]);
            EXPECT_LT(first[1], above[1]);
            EXPECT_GT(first[2], above[2]);
        }
    }
    EXPECT_LE(std::abs(got[0] - 20), 25) << "the top row is mostly the picture's top row";
    EXPECT_LE(std::abs(got[36] - 220), 25) << "the bottom row is mostly the picture's bottom row";
}

}  // namespace
