// The clouds read without mipmaps where they are magnified everywhere, and
// the picture is the same for it; where a layer is minified the mipmaps stay.
#include "mirror/mirror_system.h"
#include "platform/offscreen_gl.h"
#include "scene/cloud_layer.h"
#include "scene/pattern_scene.h"
#include "support/frame_player.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

TEST(CloudFilter, MagnifiedFromAboutFourHundredPixelsAcrossTheLongerSide)
{
    EXPECT_TRUE(cloudsAreMagnified(1920, 1080));
    EXPECT_TRUE(cloudsAreMagnified(1080, 1920));
    EXPECT_TRUE(cloudsAreMagnified(400, 225));
    EXPECT_TRUE(cloudsAreMagnified(400, 400));
    EXPECT_FALSE(cloudsAreMagnified(320, 180));
    EXPECT_FALSE(cloudsAreMagnified(300, 300));
    EXPECT_FALSE(cloudsAreMagnified(1, 1));
    EXPECT_FALSE(cloudsAreMagnified(1920, 0));
}

GLint cloudMinFilter(const PatternScene& scene)
{
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, scene.textureOf(1));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    return filter;
}

TEST(CloudFilter, TheFrameChoosesByItsViewAndMagnifiedThePixelsDoNotChange)
{
    const struct {
        int width, height;
        GLint filter;
    } cases[] = {{1920, 1080, GL_LINEAR}, {160, 90, GL_LINEAR_MIPMAP_LINEAR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        OffscreenGL* gl = createOffscreenGL(c.width, c.height);
        ASSERT_NE(gl, nullptr);
        {
            auto ms = playTo({"24 reflections", false, 15.0f}, c.width, c.height);
            // On Mesa's software rasteriser a context's first frame can come
            // out a step apart from the next ones: compare settled frames.
            ms->drawPicture();
            ms->drawPicture();
            EXPECT_EQ(cloudMinFilter(*ms->scene), c.filter);
            const Pixels chosen = readBackBuffer(c.width, c.height);
            // The same frame with the mipmapped filter the texture was made with,
            // set behind the scene's back so that it stays for this drawing.
            glBindTexture(GL_TEXTURE_2D, ms->scene->textureOf(1));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            ms->drawPicture();
            // Without a depth buffer Mesa's software rasteriser rounds the two
            // filters' results a step apart now and then.
            EXPECT_LE(largestDifference(readBackBuffer(c.width, c.height), chosen), 1);
            // And with the plain filter: where the view minifies the clouds,
            // it would show.
            glBindTexture(GL_TEXTURE_2D, ms->scene->textureOf(1));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            ms->drawPicture();
            EXPECT_EQ(readBackBuffer(c.width, c.height) == chosen, c.filter == GL_LINEAR);
        }
        restorePlayerDefaults();
        destroyOffscreenGL(gl);
    }
}

}  // namespace
