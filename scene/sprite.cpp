#include "scene/sprite.h"

#include "images/texture_image.h"
#include "mirror/mirror_state.h"
#include "mirror/random.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"
#include "scene/sprite_look.h"
#include "scene/sprite_outline.h"

#include <GL/gl.h>

#include <cmath>

static constexpr double kLaneFactor = 1.0471967f;  // a little below pi / 3
static constexpr double kLifeRate = 0.0625;        // a life lasts 16 seconds
static constexpr double kLifeSeconds = 16.0;
static constexpr double kHalfTurn = 3.14159f;
static constexpr float kLeastSpin = 360.0f;

SpriteTile spriteTile(int tile)
{
    if (tile < 4)
        return {(tile % 2) * 0.25f, (tile / 2) * 0.25f, 0.25f, true};
    const int m = tile - 3;
    return {(m % 2) * 0.5f, (m / 2) * 0.5f, 0.5f, false};
}

void Sprite::init(PatternScene& scene, std::int32_t index)
{
    lane = static_cast<float>(std::sin(index * kLaneFactor));
    // A tenth of a life apart, so re-spawns (and drift steps) come evenly.
    life = static_cast<float>(index * 0.1);
    respawn(scene);
}

void Sprite::respawn(PatternScene& scene)
{
    // life keeps what the old one overshot, or the stagger of a fresh start.
    birthTime = static_cast<float>(scene.ms->curTime - life * kLifeSeconds);
    isTransient = static_cast<int>(10 * frand()) == 0;
    if (scene.isUniform) {
        spin = scene.spriteSpin;
        scale = scene.spriteSize;
    } else {
        spin = static_cast<float>(2 * frand() * scene.spriteSpin);
        scale = static_cast<float>(0.5 + frand() * (scene.spriteSize - 0.5));
    }
    if (spin < kLeastSpin)
        spin = kLeastSpin;
    tile = static_cast<int>(frand() * scene.nbrTiles);
    const SpriteTile cell = spriteTile(tile);
    if (cell.isQuarterSize)
        scale = scale * 0.5f;
    texU = cell.texU;
    texV = cell.texV;
    texW = texH = cell.side;
    trackY = static_cast<float>(-2.4 * frand());
    trackZ = static_cast<float>(2 * frand());
}

// How much of the quad to draw this frame. The corners lie at z = 1 in the
// sprite's frame, parallel to the screen.
static void chooseReach(Sprite& s, const PatternScene& scene)
{
    // Cut into wedges, most of a quad's clear corners fall outside its copy
    // anyway, and the outline's many edges cost more than they save there.
    if (scene.ms->isMirrored) {
        s.reach = 2.0f;
        return;
    }
    const int width = scene.textures != nullptr ? scene.textures[0].width : 0;
    const double halfSideTexels = s.texW * width * 0.5;
    const double halfSide = isFlyThrough ? 2.0 * s.scale : s.scale;
    const double distance = kEyeDistance - (s.pos.z + 1.0);
    const double texels = texelsPerPixel(distance, halfSide, halfSideTexels, scene.ms->viewHeight);
    s.reach = static_cast<float>(spriteReach(texels, halfSideTexels, scene.tileReaches[s.tile]));
}

void Sprite::update(PatternScene& scene)
{
    const float now = scene.ms->curTime;
    advanceFade(now);
    life = static_cast<float>((static_cast<double>(now) - birthTime) * kLifeRate);
    if (life > 1.0f) {
        life = life - std::trunc(life);
        scene.driftStep();
        respawn(scene);
    }
    const double fade = std::sin(life * kHalfTurn);
    if (isFlyThrough) {
        vec3Set(pos, static_cast<float>(4.0 * lane), static_cast<float>(10.0 - 11.0 * life),
                static_cast<float>(13.0 * life - 10.0));
        alpha = static_cast<float>(fade);
    } else {
        // Across the wedge: from the right edge on x = 0 to the left edge on
        // x = W, W being the wedge's chord at radius 4.
        const double chord = scene.ms->edgeLength;
        vec3Set(pos, static_cast<float>((2.0 * scale + chord) * life - scale), trackY, trackZ);
        alpha = isTransient ? static_cast<float>(fade) : 1.0f;
    }
    alpha = fadeOpacity(alpha, now);
    rotation = spin * life;
    chooseReach(*this, scene);
}

void Sprite::draw() const
{
    glPushMatrix();
    glTranslatef(pos.x, pos.y, pos.z);
    glRotatef(-rotation, 0.0f, 0.0f, 1.0f);
    const float s = isFlyThrough ? 2.0f * scale : scale;
    glScalef(s, s, 1.0f);
    // Only the part of the quad that can show: the clear rest would blend
    // to nothing at the full cost of a textured pixel.
    OutlinePoint outline[kMaxOutlinePoints];
    const int n = spriteOutline(reach, outline);
    glBegin(GL_POLYGON);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    // The tile's first stored row along the top edge: upright, counter-clockwise.
    for (int i = 0; i < n; ++i) {
        const OutlinePoint& p = outline[i];
        glTexCoord2f(texU + (p.x + 1.0f) * 0.5f * texW, texV + (1.0f - p.y) * 0.5f * texH);
        glVertex3f(p.x, p.y, 1.0f);
    }
    glEnd();
    glPopMatrix();
}
