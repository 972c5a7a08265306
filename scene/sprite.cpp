#include "scene/sprite.h"

#include "mirror/mirror_state.h"
#include "mirror/random.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"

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
}

void Sprite::draw() const
{
    glPushMatrix();
    glTranslatef(pos.x, pos.y, pos.z);
    glRotatef(-rotation, 0.0f, 0.0f, 1.0f);
    const float s = isFlyThrough ? 2.0f * scale : scale;
    glScalef(s, s, 1.0f);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    // The tile's first stored row along the top edge: upright, counter-clockwise.
    glTexCoord2f(texU, texV + texH);
    glVertex3f(-1.0f, -1.0f, 1.0f);
    glTexCoord2f(texU + texW, texV + texH);
    glVertex3f(1.0f, -1.0f, 1.0f);
    glTexCoord2f(texU + texW, texV);
    glVertex3f(1.0f, 1.0f, 1.0f);
    glTexCoord2f(texU, texV);
    glVertex3f(-1.0f, 1.0f, 1.0f);
    glEnd();
    glPopMatrix();
}
