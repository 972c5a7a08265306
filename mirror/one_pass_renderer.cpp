#define GL_GLEXT_PROTOTYPES 1
#include "mirror/one_pass_renderer.h"

#include "mirror/gl_program.h"
#include "mirror/mirror_system.h"
#include "mirror/one_pass_shader.h"
#include "scene/cloud_layer.h"
#include "scene/gradient.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"
#include "scene/sprite.h"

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
    GLint fold = -1;
    GLint screenSteps = -1;
    GLint spritePlace = -1;
    GLint spriteMap = -1;
    GLint spriteLook = -1;
    // The sprites' uniforms, filled each frame.
    GLfloat place[kNbrSprites * 4];
    GLfloat map[kNbrSprites * 4];
    GLfloat look[kNbrSprites * 4];
};

OnePassRenderer* createOnePassRenderer()
{
    const GLuint program =
        buildProgram(kOnePassVertexSource, kOnePassFragmentSource, "GL_ARB_shader_texture_lod");
    if (program == 0)
        return nullptr;
    auto* r = new OnePassRenderer;
    r->program = program;
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "picture"), kPicture);
    glUniform1i(glGetUniformLocation(program, "clouds"), kClouds);
    glUniform1i(glGetUniformLocation(program, "logo"), kLogo);
    glUseProgram(0);
    r->gradientHalfSide = glGetUniformLocation(program, "gradientHalfSide");
    r->gradientReach = glGetUniformLocation(program, "gradientReach");
    r->layerWindows = glGetUniformLocation(program, "layerWindows");
    r->layerOpacities = glGetUniformLocation(program, "layerOpacities");
    r->logoColour = glGetUniformLocation(program, "logoColour");
    r->fold = glGetUniformLocation(program, "fold");
    r->screenSteps = glGetUniformLocation(program, "screenSteps");
    r->spritePlace = glGetUniformLocation(program, "spritePlace");
    r->spriteMap = glGetUniformLocation(program, "spriteMap");
    r->spriteLook = glGetUniformLocation(program, "spriteLook");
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

// Each sprite as the shader sees it: where its centre appears from the eye
// at unit depth, and the map from a direction to its texture coordinates,
// which is the quad's placement undone (translate, turn, scale).
void setSpriteUniforms(OnePassRenderer& r, const MirrorSystem& ms)
{
    const Sprite* sprites = ms.scene->sprites;
    for (int j = 0; j < kNbrSprites; ++j) {
        GLfloat* place = &r.place[j * 4];
        GLfloat* map = &r.map[j * 4];
        GLfloat* look = &r.look[j * 4];
        if (sprites == nullptr) {
            place[0] = place[1] = place[2] = place[3] = 0.0f;
            map[0] = map[1] = map[2] = map[3] = 0.0f;
            look[0] = look[1] = -1.0f;  // covers nothing
            look[2] = look[3] = 0.0f;
            continue;
        }
        const Sprite& s = sprites[j];
        // The quad's corners lie at z = 1 in its own frame.
        const double depth = kEyeDistance - (s.pos.z + 1.0);
        const double size = isFlyThrough ? 2.0 * s.scale : s.scale;
        const double k = depth / size;
        const Turn turn(s.rotation);
        place[0] = static_cast<float>(s.pos.x / depth);
        place[1] = static_cast<float>(s.pos.y / depth);
        place[2] = s.texU + s.texW * 0.5f;
        place[3] = s.texV + s.texH * 0.5f;
        const double halfW = s.texW * 0.5, halfH = s.texH * 0.5;
        // The first stored row along the top edge: t runs against y.
        map[0] = static_cast<float>(halfW * k * turn.c);
        map[1] = static_cast<float>(-halfW * k * turn.s);
        map[2] = static_cast<float>(-halfH * k * turn.s);
        map[3] = static_cast<float>(-halfH * k * turn.c);
        look[0] = static_cast<float>(halfW);
        look[1] = static_cast<float>(halfH);
        look[2] = s.alpha < 0.0f ? 0.0f : s.alpha > 1.0f ? 1.0f : s.alpha;
        look[3] = 0.0f;
    }
    glUniform4fv(r.spritePlace, kNbrSprites, r.place);
    glUniform4fv(r.spriteMap, kNbrSprites, r.map);
    glUniform4fv(r.spriteLook, kNbrSprites, r.look);

    glUniform4f(r.fold, static_cast<float>(ms.angle * kDegree), static_cast<float>(ms.nbrRef),
                ms.isMirrored ? 1.0f : 0.0f, 0.0f);
    // One pixel across the view's height is 2 / height at unit depth.
    const double step = ms.viewHeight > 0 ? 2.0 / ms.viewHeight : 2.0;
    const Turn frame(ms.curTime);
    glUniform4f(r.screenSteps, static_cast<float>(frame.c * step), static_cast<float>(frame.s * step),
                static_cast<float>(-frame.s * step), static_cast<float>(frame.c * step));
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
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0 + kClouds);
    glBindTexture(GL_TEXTURE_2D, scene.textureOf(kClouds));
    glActiveTexture(GL_TEXTURE0 + kLogo);
    glBindTexture(GL_TEXTURE_2D, scene.textureOf(kLogo));
    glActiveTexture(GL_TEXTURE0 + kPicture);
    glBindTexture(GL_TEXTURE_2D, scene.textureOf(kPicture));
    glUseProgram(r.program);
    setBackdropUniforms(r, ms);
    setSpriteUniforms(r, ms);
    // Every pixel is written once: nothing to clear first.
    glDisable(GL_CULL_FACE);
    drawScreenQuad(ms);
    glUseProgram(0);
    // As the designed passes leave it.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glFlush();
}
