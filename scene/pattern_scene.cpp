/*
 * Builds a scene and takes it down again: the constructor picks random sprite settings, the setup
 * methods make the sprites and, in the full one, the textures, and the destructor releases both.
 * The newest scene is also reachable through theScene.
 */
#include "scene/pattern_scene.h"

#include "images/jpeg_loader.h"
#include "images/texture_image.h"
#include "mirror/mirror_state.h"
#include "mirror/random.h"
#include "scene/sprite.h"

#include <GL/gl.h>

#include <new>

PatternScene* theScene = nullptr;

static constexpr int kNbrTextures = 3;

PatternScene::PatternScene(MirrorState* owner) : ms(owner)
{
    theScene = this;
    sprites = nullptr;
    stepCount = 0;
    nbrSteps = 1;
    spriteSize = static_cast<float>(0.5 + 1.5 * frand());
    spriteSpin = static_cast<float>(720.0 * frand());
    // Truncation makes this an even choice between two cases: 0.3 gives 0 and so true, 0.7 gives 1
    // and so false.
    isUniform = static_cast<int>(2 * frand()) == 0;
    textures = nullptr;
    nbrTiles = 7;
    // Every scene starts the kaleidoscope at 24 reflections.
    ms->setAngle(15.0f);
    retarget(static_cast<float>(1.0 + 16.0 * frand()));
}

PatternScene::~PatternScene()
{
    delete[] sprites;
    if (textures != nullptr) {
        // Released with the mirror system, while the pass's context is current.
        for (int i = 0; i < kNbrTextures; ++i) {
            const GLuint name = textures[i].textureId;
            if (name != 0)
                glDeleteTextures(1, &name);
        }
        delete[] textures;
    }
    // A newer scene may have taken the pointer over, and it must keep it.
    if (theScene == this)
        theScene = nullptr;
}

void PatternScene::setup()
{
    createSprites();
    loadTextures();
    initSprites();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void PatternScene::setupSprites()
{
    // No textures here: the pointer stays null, which the destructor and textureOf both allow for.
    createSprites();
    initSprites();
}

void PatternScene::loadTextures()
{
    // Zeroed: a texture that fails to load keeps name 0 and draws untextured.
    textures = new (std::nothrow) TextureImage[kNbrTextures]();
    if (textures != nullptr) {
        // The order must match kPicture, kClouds and kLogo in scene/backdrop.cpp.
        loadMaskedJpegResource(textures[0], "ZEL_LG_RGB", "ZEL_LG_MASK");
        loadJpegResource(textures[1], "CLOUDS_MASK");
        loadJpegResource(textures[2], "LOGO_MASK");
    }
    glDisable(GL_LIGHTING);
}
