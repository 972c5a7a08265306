#include "scene/pattern_scene.h"

#include "images/texture_image.h"
#include "mirror/mirror_state.h"
#include "scene/cloud_layer.h"
#include "scene/gradient.h"

#include <GL/gl.h>

#include <cmath>

enum { kPicture = 0, kClouds = 1, kLogo = 2 };

static GLuint textureName(const TextureImage* textures, int index)
{
    return textures != nullptr ? textures[index].textureId : 0;
}

static void drawCloudLayer(double phase, double centreS)
{
    const CloudWindow w = cloudWindow(phase);
    glColor4f(1.0f, 1.0f, 1.0f, static_cast<float>(w.opacity));
    const float s0 = static_cast<float>(centreS - w.width / 2.0);
    const float s1 = static_cast<float>(s0 + w.width);
    const float t0 = static_cast<float>(0.5 - w.height / 2.0);
    const float t1 = static_cast<float>(t0 + w.height);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t1);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glTexCoord2f(s1, t1);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glTexCoord2f(s1, t0);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glTexCoord2f(s0, t0);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
}

static void drawClouds(double t, int viewWidth, int viewHeight, GLuint texture)
{
    glPushMatrix();
    const float c = static_cast<float>(cloudScale(viewWidth, viewHeight));
    glScalef(c, c, c);
    glRotatef(static_cast<float>(1.5 * t), 0.0f, 0.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Half a cycle apart: one layer is always near full opacity.
    drawCloudLayer(cloudPhase(t, 0.0), 0.5);
    drawCloudLayer(cloudPhase(t, 0.5), 1.0);
    glPopMatrix();
}

static void drawLogo(double t, GLuint texture)
{
    // Red at the start, drifting to cyan and back about once a minute.
    const float e = static_cast<float>((std::cos(0.1 * t) + 1.0) * 0.5);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPushMatrix();
    glTranslatef(5.0f, -5.0f, 0.0f);
    glColor4f(e, 1.0f - e, 1.0f - e, 0.15f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-2.0f, -0.25f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(2.0f, -0.25f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(2.0f, 0.25f, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-2.0f, 0.25f, 0.0f);
    glEnd();
    glPopMatrix();
}

void PatternScene::chooseCloudFilter()
{
    // Magnified the mipmaps are never read, but the filter that could read
    // them costs a level-of-detail computation at every pixel.
    const GLint filter = cloudsAreMagnified(ms->viewWidth, ms->viewHeight) ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
    const GLuint clouds = textureName(textures, kClouds);
    if (clouds == 0 || filter == cloudMinFilter)
        return;
    glBindTexture(GL_TEXTURE_2D, clouds);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    cloudMinFilter = filter;
}

// Clouds, logo and sprites: blended textures in drawing order, front faces only.
static void useBlendedTextureState()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
}

// Left for the copies, with one matrix pushed that endDraw pops: the picture
// bound, and the sprites turning clockwise, a degree a second.
static void enterSpriteFrame(double t, GLuint picture)
{
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPushMatrix();
    glRotatef(static_cast<float>(-t), 0.0f, 0.0f, 1.0f);
}

void PatternScene::drawBackdrop()
{
    const double t = ms->curTime;
    drawGradient(t, ms->viewWidth, ms->viewHeight);
    useBlendedTextureState();
    chooseCloudFilter();
    drawClouds(t, ms->viewWidth, ms->viewHeight, textureName(textures, kClouds));
    drawLogo(t, textureName(textures, kLogo));
    enterSpriteFrame(t, textureName(textures, kPicture));
}

void PatternScene::endDraw()
{
    glPopMatrix();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

GLuint PatternScene::textureOf(int index) const
{
    return textureName(textures, index);
}
