#pragma once

#include "mirror/mirror_state.h"
#include "mirror/random.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"
#include "scene/sprite.h"

#include <gtest/gtest.h>

#include <memory>

// A scene with its ten sprites, no GL: the clock is the mirror state's
// curTime, which the test sets, and the random source is seeded.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetDisplayMode();
        seedRandom(1234);
        ms.curTime = 0.0f;
        scene = std::make_unique<PatternScene>(&ms);
        scene->createSprites();
        scene->initSprites();
    }

    void at(float seconds)
    {
        ms.curTime = seconds;
        scene->updateSprites();
    }

    Sprite& sprite(int i) { return scene->sprites[i]; }

    MirrorState ms;
    std::unique_ptr<PatternScene> scene;
};
