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

// Where each uniform of one program lives.
struct OnePassUniforms {
    GLint gradientHalfSide, gradientReach, layerWindows, layerOpacities, logoColour, logoSteps;
    GLint fold, screenSteps, spritePlace, spriteMap, spriteLook;
};

struct OnePassRenderer {
    GLuint programs[kNbrOnePassVariants] = {};
    OnePassUniforms uniforms[kNbrOnePassVariants] = {};
    // The sprites' uniforms, filled each frame.
    GLfloat place[kNbrSprites * 4];
    GLfloat map[kNbrSprites * 4];
    GLfloat look[kNbrSprites * 4];
    float reach = 0.0f;  // of the sprites from the centre, at unit depth
};

static OnePassUniforms locate(GLuint program)
{
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    glUseProgram(program);
    glUniform1i(at("picture"), kPicture);
    glUniform1i(at("clouds"), kClouds);
    glUniform1i(at("logo"), kLogo);
    glUseProgram(0);
    return {at("gradientHalfSide"), at("gradientReach"), at("layerWindows"), at("layerOpacities"),
            at("logoColour"),       at("logoSteps"),     at("fold"),         at("screenSteps"),
            at("spritePlace"),      at("spriteMap"),     at("spriteLook")};
}

OnePassRenderer* createOnePassRenderer()
{
    auto* r = new OnePassRenderer;
    for (int v = 0; v < kNbrOnePassVariants; ++v) {
        const char* const parts[] = {kOnePassFragmentHeader, kOnePassVariants[v], kOnePassFragmentSource};
        r->programs[v] = buildProgram(kOnePassVertexSource, parts, 3, "GL_ARB_shader_texture_lod");
        if (r->programs[v] == 0) {
            destroyOnePassRenderer(r);
            return nullptr;
        }
        r->uniforms[v] = locate(r->programs[v]);
    }
    return r;
}

void destroyOnePassRenderer(OnePassRenderer* renderer)
{
    if (renderer == nullptr)
        return;
    for (const GLuint program : renderer->programs)
        deleteProgram(program);
    delete renderer;
}

bool onePassCanDraw(const MirrorSystem& ms)
{
    const PatternScene* scene = ms.scene;
    return scene != nullptr && scene->textureOf(kPicture) != 0 && scene->textureOf(kClouds) != 0 &&
           scene->textureOf(kLogo) != 0;
}

namespace {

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

// Everything of the frame the programs read, worked out once.
struct FrameValues {
    GLfloat windows[8], opacities[2], logoColour[4], logoSteps[2], fold[4], screenSteps[4];
    float gradientReach;
};

void backdropValues(const MirrorSystem& ms, FrameValues& v)
{
    const double t = ms.curTime;
    const double centres[2] = {0.5, 1.0};
    for (int i = 0; i < 2; ++i) {
        const CloudWindow w = cloudWindow(cloudPhase(t, i * 0.5));
        v.windows[i * 4 + 0] = static_cast<float>(centres[i] - w.width / 2.0);
        v.windows[i * 4 + 1] = static_cast<float>(0.5 - w.height / 2.0 + w.height);
        v.windows[i * 4 + 2] = static_cast<float>(w.width);
        v.windows[i * 4 + 3] = static_cast<float>(w.height);
        v.opacities[i] = static_cast<float>(w.opacity);
    }
    const float e = static_cast<float>((std::cos(0.1 * t) + 1.0) * 0.5);
    v.logoColour[0] = e;
    v.logoColour[1] = v.logoColour[2] = 1.0f - e;
    v.logoColour[3] = 0.15f;
    // A pixel is 2 / height at unit depth, 5.5 units away; the logo is 4
    // units wide and 0.5 tall.
    const double pixel = (ms.viewHeight > 0 ? 2.0 / ms.viewHeight : 2.0) * kEyeDistance;
    v.logoSteps[0] = static_cast<float>(pixel / 4.0);
    v.logoSteps[1] = static_cast<float>(-pixel / 0.5);
    // The square alone, or with the margin that a wide view gets.
    const float reach = gradientReach(ms.viewWidth, ms.viewHeight);
    v.gradientReach = reach > kGradientHalfSide ? reach : kGradientHalfSide;
}

// Each sprite as the shader sees it: where its centre appears from the eye
// at unit depth, and the map from a direction to its texture coordinates,
// which is the quad's placement undone (translate, turn, scale).
void spriteValues(OnePassRenderer& r, const MirrorSystem& ms, FrameValues& v)
{
    const Sprite* sprites = ms.scene->sprites;
    r.reach = 0.0f;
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
        // Every copy is a turn or mirror about the centre: no sprite pixel
        // lies farther out than its centre plus its half diagonal.
        const double reach = std::hypot(s.pos.x, s.pos.y) / depth + std::sqrt(2.0) / k;
        if (reach > r.reach)
            r.reach = static_cast<float>(reach);
    }
    v.fold[0] = static_cast<float>(ms.angle * kDegree);
    v.fold[1] = static_cast<float>(ms.nbrRef);
    v.fold[2] = ms.isMirrored ? 1.0f : 0.0f;
    v.fold[3] = 0.0f;
    // One pixel across the view's height is 2 / height at unit depth.
    const double step = ms.viewHeight > 0 ? 2.0 / ms.viewHeight : 2.0;
    const Turn frame(ms.curTime);
    v.screenSteps[0] = static_cast<float>(frame.c * step);
    v.screenSteps[1] = static_cast<float>(frame.s * step);
    v.screenSteps[2] = static_cast<float>(-frame.s * step);
    v.screenSteps[3] = static_cast<float>(frame.c * step);
}

void useProgram(const OnePassRenderer& r, int variant, const FrameValues& v)
{
    const OnePassUniforms& u = r.uniforms[variant];
    glUseProgram(r.programs[variant]);
    glUniform1f(u.gradientHalfSide, kGradientHalfSide);
    glUniform1f(u.gradientReach, v.gradientReach);
    glUniform4fv(u.layerWindows, 2, v.windows);
    glUniform2fv(u.layerOpacities, 1, v.opacities);
    // Uniforms a variant does not use are not there: location -1 is ignored.
    glUniform4fv(u.logoColour, 1, v.logoColour);
    glUniform2fv(u.logoSteps, 1, v.logoSteps);
    glUniform4fv(u.fold, 1, v.fold);
    glUniform4fv(u.screenSteps, 1, v.screenSteps);
    glUniform4fv(u.spritePlace, kNbrSprites, r.place);
    glUniform4fv(u.spriteMap, kNbrSprites, r.map);
    glUniform4fv(u.spriteLook, kNbrSprites, r.look);
}

void vertex(const MirrorSystem& ms, double ndcX, double ndcY)
{
    float sky[4], place[4];
    cornerValues(ms, ndcX, ndcY, sky, place);
    glMultiTexCoord4fv(GL_TEXTURE0, sky);
    glMultiTexCoord4fv(GL_TEXTURE1, place);
    glVertex2d(ndcX, ndcY);
}

constexpr int kCircleSides = 32;

void drawLogoBox(const MirrorSystem& ms, double aspect)
{
    // The logo's rectangle at z = 0 seen from 5.5 units, and two pixels more.
    const double margin = ms.viewHeight > 0 ? 4.0 / ms.viewHeight : 0.0;
    const double x0 = 3.0 / kEyeDistance / aspect - margin, x1 = 7.0 / kEyeDistance / aspect + margin;
    const double y0 = -5.25 / kEyeDistance - margin, y1 = -4.75 / kEyeDistance + margin;
    glBegin(GL_QUADS);
    vertex(ms, x0, y0);
    vertex(ms, x1, y0);
    vertex(ms, x1, y1);
    vertex(ms, x0, y1);
    glEnd();
}

void drawSpriteCircle(const MirrorSystem& ms, double aspect, double reach)
{
    // A polygon round the circle, its sides a pixel clear of it.
    const double pixel = ms.viewHeight > 0 ? 2.0 / ms.viewHeight : 0.0;
    const double radius = (reach + pixel) / std::cos(3.14159265358979323846 / kCircleSides);
    glBegin(GL_TRIANGLE_FAN);
    vertex(ms, 0.0, 0.0);
    for (int i = 0; i <= kCircleSides; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * i / kCircleSides;
        vertex(ms, radius * std::cos(a) / aspect, radius * std::sin(a));
    }
    glEnd();
}

void drawScreen(const MirrorSystem& ms)
{
    glBegin(GL_QUADS);
    vertex(ms, -1.0, -1.0);
    vertex(ms, 1.0, -1.0);
    vertex(ms, 1.0, 1.0);
    vertex(ms, -1.0, 1.0);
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
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0 + kClouds);
    glBindTexture(GL_TEXTURE_2D, scene.textureOf(kClouds));
    glActiveTexture(GL_TEXTURE0 + kLogo);
    glBindTexture(GL_TEXTURE_2D, scene.textureOf(kLogo));
    glActiveTexture(GL_TEXTURE0 + kPicture);
    glBindTexture(GL_TEXTURE_2D, scene.textureOf(kPicture));

    FrameValues values;
    backdropValues(ms, values);
    spriteValues(r, ms, values);
    const double aspect = ms.viewHeight > 0 ? static_cast<double>(ms.viewWidth) / ms.viewHeight : 1.0;
    // Each part overwrites the wider one before it: the logo's box and the
    // sprites' circle need the costlier programs only where they lie.
    useProgram(r, kBackdropOnly, values);
    drawScreen(ms);
    useProgram(r, kWithSprites, values);
    drawSpriteCircle(ms, aspect, r.reach);
    useProgram(r, kWithLogoAndSprites, values);
    drawLogoBox(ms, aspect);
    glUseProgram(0);
    // As the designed passes leave it.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glFlush();
}
