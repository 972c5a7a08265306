#define GL_GLEXT_PROTOTYPES 1
#include "mirror/one_pass_renderer.h"

#include "mirror/gl_program.h"
#include "mirror/mirror_system.h"
#include "mirror/one_pass_shader.h"
#include "mirror/wedge_plan.h"
#include "scene/cloud_layer.h"
#include "scene/gradient.h"
#include "scene/pattern_scene.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cmath>

enum { kPicture = 0, kClouds = 1, kLogo = 2 };

struct OnePassRenderer {
    GLuint program = 0;
    GLint gradientHalfSide = -1;
    GLint gradientReach = -1;
    GLint layerWindows = -1;
    GLint layerOpacities = -1;
    GLint logoColour = -1;
};

OnePassRenderer* createOnePassRenderer()
{
    const GLuint program = buildProgram(kOnePassVertexSource, kOnePassFragmentSource, nullptr);
    if (program == 0)
        return nullptr;
    auto* r = new OnePassRenderer;
    r->program = program;
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "clouds"), kClouds);
    glUniform1i(glGetUniformLocation(program, "logo"), kLogo);
    glUseProgram(0);
    r->gradientHalfSide = glGetUniformLocation(program, "gradientHalfSide");
    r->gradientReach = glGetUniformLocation(program, "gradientReach");
    r->layerWindows = glGetUniformLocation(program, "layerWindows");
    r->layerOpacities = glGetUniformLocation(program, "layerOpacities");
    r->logoColour = glGetUniformLocation(program, "logoColour");
    return r;
}

void destroyOnePassRenderer(OnePassRenderer* renderer)
{
    if (renderer == nullptr)
        return;
    deleteProgram(renderer->program);
    delete renderer;
}

bool onePassCanDraw(const MirrorSystem& ms)
{
    const PatternScene* scene = ms.scene;
    return scene != nullptr && scene->textureOf(kPicture) != 0 && scene->textureOf(kClouds) != 0 &&
           scene->textureOf(kLogo) != 0;
}

namespace {

constexpr double kEyeDistance = 5.5;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

struct Turn {
    double c, s;
    explicit Turn(double degrees) : c(std::cos(degrees * kDegree)), s(std::sin(degrees * kDegree)) {}
    void apply(double x, double y, double& outX, double& outY) const
    {
        outX = c * x - s * y;
        outY = s * x + c * y;
    }
};

// What one corner of the screen carries; see one_pass_shader.h.
void cornerValues(const MirrorSystem& ms, double ndcX, double ndcY, float sky[4], float place[4])
{
    const double t = ms.curTime;
    const double aspect = ms.viewHeight > 0 ? static_cast<double>(ms.viewWidth) / ms.viewHeight : 1.0;
    // Direction from the eye per unit of depth; the projection is 90 degrees tall.
    const double ux = ndcX * aspect, uy = ndcY;
    double x, y;
    Turn(-8.0 * t).apply(ux * (kEyeDistance - kGradientPlaneZ), uy * (kEyeDistance - kGradientPlaneZ), x, y);
    sky[0] = static_cast<float>(x);
    sky[1] = static_cast<float>(y);
    const double c = cloudScale(ms.viewWidth, ms.viewHeight);
    Turn(-1.5 * t).apply(ux * kEyeDistance / c, uy * kEyeDistance / c, x, y);
    sky[2] = static_cast<float>(x);
    sky[3] = static_cast<float>(y);
    // The logo: 4 by 0.5 at (5, -5) in the plane z = 0, unturned.
    place[0] = static_cast<float>((ux * kEyeDistance - 5.0 + 2.0) / 4.0);
    place[1] = static_cast<float>((0.25 - (uy * kEyeDistance + 5.0)) / 0.5);
    Turn(t).apply(ux, uy, x, y);
    place[2] = static_cast<float>(x);
    place[3] = static_cast<float>(y);
}

void setBackdropUniforms(const OnePassRenderer& r, const MirrorSystem& ms)
{
    const double t = ms.curTime;
    GLfloat windows[8], opacities[2];
    const double centres[2] = {0.5, 1.0};
    for (int i = 0; i < 2; ++i) {
        const CloudWindow w = cloudWindow(cloudPhase(t, i * 0.5));
        windows[i * 4 + 0] = static_cast<float>(centres[i] - w.width / 2.0);
        windows[i * 4 + 1] = static_cast<float>(0.5 - w.height / 2.0 + w.height);
        windows[i * 4 + 2] = static_cast<float>(w.width);
        windows[i * 4 + 3] = static_cast<float>(w.height);
        opacities[i] = static_cast<float>(w.opacity);
    }
    glUniform4fv(r.layerWindows, 2, windows);
    glUniform2fv(r.layerOpacities, 1, opacities);
    const float e = static_cast<float>((std::cos(0.1 * t) + 1.0) * 0.5);
    glUniform4f(r.logoColour, e, 1.0f - e, 1.0f - e, 0.15f);
    glUniform1f(r.gradientHalfSide, kGradientHalfSide);
    // The square alone, or with the margin that a wide view gets.
    const float reach = gradientReach(ms.viewWidth, ms.viewHeight);
    glUniform1f(r.gradientReach, reach > kGradientHalfSide ? reach : kGradientHalfSide);
}

void drawScreenQuad(const MirrorSystem& ms)
{
    static const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    glBegin(GL_QUADS);
    for (const auto& corner : corners) {
        float sky[4], place[4];
        cornerValues(ms, corner[0], corner[1], sky, place);
        glMultiTexCoord4fv(GL_TEXTURE0, sky);
        glMultiTexCoord4fv(GL_TEXTURE1, place);
        glVertex2d(corner[0], corner[1]);
    }
    glEnd();
}

}  // namespace

void drawOnePass(OnePassRenderer& r, MirrorSystem& ms)
{
    PatternScene& scene = *ms.scene;
    scene.chooseCloudFilter();
    glDrawBuffer(GL_BACK);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, kEyeDistance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0 + kClouds);
    glBindTexture(GL_TEXTURE_2D, scene.textureOf(kClouds));
    glActiveTexture(GL_TEXTURE0 + kLogo);
    glBindTexture(GL_TEXTURE_2D, scene.textureOf(kLogo));
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(r.program);
    setBackdropUniforms(r, ms);
    drawScreenQuad(ms);
    glUseProgram(0);

    WedgePlan plan;
    planWedges(ms, plan);
    glPushMatrix();
    scene.beginSprites();
    ms.drawCopies(plan);
    glPopMatrix();
    scene.endDraw();
    glFlush();
}
