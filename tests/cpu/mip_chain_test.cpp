// The CPU renderer's mip chains against the levels GL holds after the
// upload, read back level by level.
#include "cpu/mip_chain.h"
#include "images/jpeg_loader.h"
#include "images/texture_image.h"
#include "images/texture_upload.h"
#include "resources/resources.h"
#include "support/gl_fixture.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Picture {
    const char* name;
    const char* mask;  // null for an alpha picture
};

class MipChainTest : public GLTest, public ::testing::WithParamInterface<Picture> {};

TEST_P(MipChainTest, HoldsTheLevelsGLBuilds)
{
    TextureImage image{};
    const Picture p = GetParam();
    // The mask decides the decoder: a picture with one goes through decodeMaskedJpeg, one without
    // through decodeJpeg.
    ASSERT_TRUE(p.mask != nullptr ? decodeMaskedJpeg(image, p.name, p.mask, findResource)
                                  : decodeJpeg(image, p.name, findResource));
    MipTexture chain;
    ASSERT_TRUE(buildMipChain(image.pixels, image.width, image.height, image.bitsPerPixel, chain));
    ASSERT_TRUE(uploadTexture(image));

    // Four components kept as 0xAARRGGBB words: bytes B, G, R, A.
    const GLenum format = chain.components == 1 ? GL_ALPHA : GL_BGRA;
    int levels = 0;
    // GL reports a width of 0 for a level that does not exist, which ends the loop. A 256 x 32
    // picture has nine levels, down to 1 x 1, its shorter side staying at 1 once it gets there.
    for (int l = 0;; ++l) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, l, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, l, GL_TEXTURE_HEIGHT, &h);
        if (w == 0)
            break;
        ++levels;
        // Fatal checks, since the lines below index the chain by l and compare as many bytes as
        // GL's level holds; a missing or smaller level would be read out of bounds.
        ASSERT_LT(l, chain.nbrLevels);
        ASSERT_EQ(chain.levels[l].width, w);
        ASSERT_EQ(chain.levels[l].height, h);
        std::vector<unsigned char> gl(static_cast<size_t>(w) * h * chain.components);
        // The default alignment of 4 pads each row: a one-component level 2 texels wide would take
        // 4 bytes a row and overrun the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, l, format, GL_UNSIGNED_BYTE, gl.data());
        EXPECT_EQ(std::memcmp(gl.data(), chain.levels[l].texels, gl.size()), 0) << "level " << l;
    }
    // The loop catches a chain that is too short; this catches one with levels GL does not have.
    EXPECT_EQ(levels, chain.nbrLevels);
}

INSTANTIATE_TEST_SUITE_P(Pictures, MipChainTest,
                         ::testing::Values(Picture{"ZEL_LG_RGB", "ZEL_LG_MASK"}, Picture{"CLOUDS_MASK", nullptr},
                                           Picture{"LOGO_MASK", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MipChain, RefusesASideThatIsNoPowerOfTwo)
{
    // One byte a pixel; 8 is a power of two, so the width of 12 alone must cause the refusal.
    std::vector<std::uint8_t> pixels(12 * 8, 0);
    MipTexture chain;
    EXPECT_FALSE(buildMipChain(pixels.data(), 12, 8, 8, chain));
}

TEST(MipChain, GivesAnRgbPictureAnOpaqueAlpha)
{
    const std::uint8_t pixels[2 * 3] = {10, 20, 30, 40, 50, 60};
    MipTexture chain;
    ASSERT_TRUE(buildMipChain(pixels, 2, 1, 24, chain));
    ASSERT_EQ(chain.nbrLevels, 2);
    const std::uint32_t* level0 = reinterpret_cast<const std::uint32_t*>(chain.levels[0].texels);
    EXPECT_EQ(level0[0], 0xFF0A141Eu);
    EXPECT_EQ(level0[1], 0xFF28323Cu);
    // The 1 x 1 level averages the two pixels by channel: (10 + 40) / 2 = 25 = 0x19, then 35 =
    // 0x23 and 45 = 0x2D, with alpha still 0xFF.
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(chain.levels[1].texels)[0], 0xFF19232Du);
}

}  // namespace
