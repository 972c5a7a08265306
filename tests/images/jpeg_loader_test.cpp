// The loaders decode the embedded pictures to exactly the pixels an
// independent decoder gets, and upload them. Read back from a real GL
// context, since the upload frees the decoded buffer.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "image_bytes.h"
#include "images/jpeg_loader.h"
#include "images/texture_image.h"
#include "jpeg_kinds.h"
#include "jpeg_layout.h"
#include "support/gl_fixture.h"

namespace {

class JpegLoaderTest : public GLTest {
protected:
    // Level 0 of the bound texture, in the given format.
    std::vector<unsigned char> readBack(GLenum format, int components)
    {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        std::vector<unsigned char> out(std::size_t(w) * h * components);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    GLint internalFormat()
    {
        GLint f = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &f);
        return f;
    }
};

TEST_F(JpegLoaderTest, MaskedPictureIsThePicturesColourWithTheMaskAsAlpha)
{
    Decoded picture = turboDecode(embeddedBytes("ZEL_LG_RGB"), 3);
    Decoded mask = turboDecode(embeddedBytes("ZEL_LG_MASK"), 1);
    ASSERT_EQ(picture.width, 1024);
    ASSERT_EQ(mask.width, 1024);

    TextureImage image{};
    ASSERT_TRUE(loadMaskedJpegResource(image, "ZEL_LG_RGB", "ZEL_LG_MASK"));
    EXPECT_NE(image.textureId, 0u);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 1024);
    EXPECT_EQ(image.height, 1024);
    EXPECT_EQ(image.bitsPerPixel, 32);
    EXPECT_EQ(internalFormat(), GL_RGBA);

    std::vector<unsigned char> rgba = readBack(GL_RGBA, 4);
    ASSERT_EQ(rgba.size(), std::size_t(1024) * 1024 * 4);
    std::size_t wrongColour = 0, wrongAlpha = 0;
    for (std::size_t i = 0; i < std::size_t(1024) * 1024; ++i) {
        for (int c = 0; c < 3; ++c)
            wrongColour += rgba[i * 4 + c] != picture.pixels[i * 3 + c];
        wrongAlpha += rgba[i * 4 + 3] != mask.pixels[i];
    }
    EXPECT_EQ(wrongColour, 0u);
    EXPECT_EQ(wrongAlpha, 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(JpegLoaderTest, SinglePicturesKeepTheirSamples)
{
    struct Case {
        const char* name;
        int components;
        GLenum format;
    };
    const Case cases[] = {
        {"CLOUDS_MASK", 1, GL_ALPHA},  // restart markers and an extra segment
        {"LOGO_MASK", 1, GL_ALPHA},    // progressive
        {"ZEL_LG_MASK", 1, GL_ALPHA},
        {"ZEL_LG_RGB", 3, GL_RGB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded expected = turboDecode(embeddedBytes(c.name), c.components);
        ASSERT_FALSE(expected.pixels.empty());
        TextureImage image{};
        ASSERT_TRUE(loadJpegResource(image, c.name));
        EXPECT_NE(image.textureId, 0u);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.width, expected.width);
        EXPECT_EQ(image.height, expected.height);
        EXPECT_EQ(image.bitsPerPixel, 8 * c.components);
        EXPECT_EQ(internalFormat(), GLint(c.format));
        EXPECT_TRUE(readBack(c.format, c.components) == expected.pixels);
    }
}

// Kinds of JPEG the embedded pictures are not, which the library decodes:
// the same samples as the independent decoder where the sides are powers
// of two (the upload rescales others), the right size everywhere.
TEST_F(JpegLoaderTest, OtherCodingsAndOddSizesLoad)
{
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        int components;
        bool isExact;
    } cases[] = {
        {"arithmetic coding", arithmeticRgbJpeg(32, 16), 3, true},
        {"progressive colour", progressiveRgbJpeg(64, 32), 3, true},
        {"progressive colour, 45 x 29", progressiveRgbJpeg(45, 29), 3, false},
        {"13 x 7", baselineJpeg(13, 7, 3), 3, false},
        {"gray 1 x 1", baselineJpeg(1, 1, 1), 1, true},
        {"gray 17 x 3", baselineJpeg(17, 3, 1), 1, false},
        {"progressive, 100 scans", manyScanJpeg(100), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Decoded expected = turboDecode(c.bytes, c.components);
        ASSERT_FALSE(expected.pixels.empty());
        serveImages({{"picture", c.bytes}});
        TextureImage image{};
        ASSERT_TRUE(loadJpeg(image, "picture", servedImage));
        EXPECT_NE(image.textureId, 0u);
        EXPECT_EQ(image.width, expected.width);
        EXPECT_EQ(image.height, expected.height);
        EXPECT_EQ(image.bitsPerPixel, 8 * c.components);
        if (c.isExact) {
            EXPECT_TRUE(readBack(c.components == 1 ? GL_ALPHA : GL_RGB, c.components) == expected.pixels);
        }
    }
}

TEST_F(JpegLoaderTest, PictureCutInsideItsDataDecodesWhatIsThere)
{
    // The library repairs data that ends early: our source hands it an end
    // marker and decoding goes on, as the independent decoder does, without
    // a byte read past the cut.
    std::vector<unsigned char> bytes = embeddedBytes("CLOUDS_MASK");
    JpegLayout layout = readJpegLayout(bytes.data(), bytes.size());
    ASSERT_FALSE(layout.offsets.empty());
    std::size_t scan = layout.offsets[layout.markers.size() - 2];
    ASSERT_EQ(layout.markers[layout.markers.size() - 2], 0xDA);
    bytes.resize(scan + (bytes.size() - scan) / 2);

    Decoded expected = turboDecode(bytes, 1);
    ASSERT_EQ(expected.width, 1024);
    serveImages({{"cut", bytes}});
    TextureImage image{};
    ASSERT_TRUE(loadJpeg(image, "cut", servedImage));
    EXPECT_NE(image.textureId, 0u);
    std::vector<unsigned char> got = readBack(GL_ALPHA, 1);
    EXPECT_TRUE(got == expected.pixels);
    // The rows before the cut are the picture's own.
    Decoded whole = turboDecode(embeddedBytes("CLOUDS_MASK"), 1);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 1024 * 64, whole.pixels.begin()));
}

TEST_F(JpegLoaderTest, LoadingAgainMakesANewTexture)
{
    TextureImage first{}, second{};
    ASSERT_TRUE(loadJpegResource(first, "LOGO_MASK"));
    ASSERT_TRUE(loadJpegResource(second, "LOGO_MASK"));
    EXPECT_NE(first.textureId, second.textureId);
    EXPECT_TRUE(glIsTexture(first.textureId));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), second.textureId);
}

}  // namespace
