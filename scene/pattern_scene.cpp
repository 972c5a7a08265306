// Placeholder until the pattern scene lands: keeps the wedge at 15 degrees.
#include "scene/pattern_scene.h"

#include "mirror/mirror_state.h"

PatternScene* theScene = nullptr;

PatternScene::PatternScene(MirrorState* owner) : ms(owner)
{
    theScene = this;
    ms->setAngle(15.0f);
}

PatternScene::~PatternScene() = default;
void PatternScene::setup() {}
void PatternScene::createSprites() {}
void PatternScene::loadTextures() {}
void PatternScene::retarget(float) {}
void PatternScene::driftStep() {}
void PatternScene::startModeSwitch() {}
bool PatternScene::mirrorsAllowed() const { return true; }
void PatternScene::initSprites() {}
void PatternScene::updateSprites() {}
void PatternScene::drawSprites() {}
void PatternScene::drawBackdrop() {}
void PatternScene::endDraw() {}
