/*
 * Checks how the scene's sprites age, get re-spawned and move. A test sets the clock, either
 * through at() or by writing ms.curTime and calling update() on one sprite, then compares the
 * results with values worked out by hand. The timing tests rest on one relation: life is (curTime
 * - birthTime) / 16, so a life lasts 16 seconds. The tests of tiles, sizes and tracks call
 * respawn() directly and many times over, because its results vary from call to call.
 */
#include "scene_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using Sprites = SceneTest;

TEST_F(Sprites, LivesStartATenthApart)
{
    // Birth times lie before zero so that the lives are already staggered at time 0: sprite 3,
    // born at -4.8, has the life 4.8 / 16 = 0.3.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(sprite(i).life, static_cast<float>(i * 0.1)) << "sprite " << i;
        EXPECT_NEAR(sprite(i).birthTime, -1.6 * i, 1e-5) << "sprite " << i;
    }
    EXPECT_NEAR(sprite(0).lane, 0.0, 1e-6);
    EXPECT_NEAR(sprite(1).lane, 0.866025, 1e-5);
    EXPECT_NEAR(sprite(4).lane, -0.866025, 1e-5);
}

TEST_F(Sprites, OneReSpawnEvery1point6Seconds)
{
    // Sprite 9 starts at life 0.9 and is the first to run out. At 1.59 it has reached 0.9 + 1.59 /
    // 16 = 0.9994, just short of its end.
    at(1.59f);
    for (int i = 0; i < 10; ++i)
        EXPECT_LT(sprite(i).life, 1.0f);
    // Then sprite 9, 8, ... each in turn, one every 1.6 seconds.
    for (int k = 1; k <= 10; ++k) {
        // Birth times are noted before the clock moves, so an unchanged value afterwards proves
        // that the sprite was not re-spawned in this step.
        float births[10];
        for (int i = 0; i < 10; ++i)
            births[i] = sprite(i).birthTime;
        const int stepsBefore = scene->stepCount;
        // The extra 0.01 carries one sprite just past its end. For k = 1 sprite 9 reaches 1.000625
        // and keeps the 0.000625, which is 0.01 / 16; for k = 10 it is the turn of sprite 0.
        at(1.6f * k + 0.01f);
        for (int i = 0; i < 10; ++i) {
            if (i == 10 - k)
                EXPECT_NEAR(sprite(i).life, 0.01 / 16, 1e-5) << "at step " << k;
            else
                EXPECT_EQ(sprite(i).birthTime, births[i]) << "sprite " << i << " at step " << k;
        }
        // Exactly one drift step came with it.
        EXPECT_TRUE(scene->stepCount == stepsBefore + 1 || scene->stepCount == 0);
    }
}

TEST_F(Sprites, ALifeEndsOnlyPastOne)
{
    // The limit itself still belongs to the old life: at 16 seconds life is exactly 1 and nothing
    // changes. At 16.016 it would be 1.001, so the sprite re-spawns with the 0.001 left over, and
    // its birth moves to 16.016 - 0.016 = 16.
    Sprite& s = sprite(0);
    s.birthTime = 0.0f;
    ms.curTime = 16.0f;
    s.update(*scene);
    EXPECT_EQ(s.life, 1.0f);
    EXPECT_EQ(s.birthTime, 0.0f);
    ms.curTime = 16.016f;
    s.update(*scene);
    EXPECT_NEAR(s.life, 0.001, 1e-6);
    EXPECT_NEAR(s.birthTime, 16.0, 1e-4);
}

TEST_F(Sprites, AnOverlongLifeReSpawnsOnceKeepingItsFraction)
{
    Sprite& s = sprite(0);
    s.birthTime = 0.0f;
    scene->retarget(17.0f);  // eleven steps: no segment end below
    // Two lives have ended by now, yet one re-spawn and one drift step are expected. The fraction
    // 0.25 stays, which puts the birth at 36 - 0.25 * 16 = 32.
    ms.curTime = 36.0f;      // 2.25 lives
    s.update(*scene);
    EXPECT_EQ(scene->stepCount, 1);
    EXPECT_FLOAT_EQ(s.life, 0.25f);
    EXPECT_FLOAT_EQ(s.birthTime, 32.0f);
}

TEST_F(Sprites, TilesComeFromTheTableWithTheirScale)
{
    const struct {
        float u, v, side;
        bool isHalved;
    } table[7] = {
        {0.0f, 0.0f, 0.25f, true},  {0.25f, 0.0f, 0.25f, true}, {0.0f, 0.25f, 0.25f, true},
        {0.25f, 0.25f, 0.25f, true}, {0.5f, 0.0f, 0.5f, false}, {0.0f, 0.5f, 0.5f, false},
        {0.5f, 0.5f, 0.5f, false},
    };
    // Collects the tiles drawn. If the seven are about equally likely, 500 draws miss one with a
    // negligible chance, so the final size check does not depend on luck.
    std::set<int> seen;
    Sprite& s = sprite(3);
    for (int i = 0; i < 500; ++i) {
        // Set again on each pass, so that the expectations do not depend on what earlier re-spawns
        // did to the scene.
        scene->isUniform = true;
        scene->spriteSize = 1.5f;
        scene->spriteSpin = i % 2 == 0 ? 200.0f : 500.0f;
        s.respawn(*scene);
        ASSERT_GE(s.tile, 0);
        ASSERT_LE(s.tile, 6);
        seen.insert(s.tile);
        EXPECT_EQ(s.texU, table[s.tile].u);
        EXPECT_EQ(s.texV, table[s.tile].v);
        EXPECT_EQ(s.texW, table[s.tile].side);
        EXPECT_EQ(s.texH, table[s.tile].side);
        EXPECT_EQ(s.scale, table[s.tile].isHalved ? 0.75f : 1.5f);
        // Uniform sprites spin as the scene says, but never under a turn a life.
        EXPECT_EQ(s.spin, i % 2 == 0 ? 360.0f : 500.0f);
        EXPECT_GE(s.trackY, -2.4f);
        EXPECT_LE(s.trackY, 0.0f);
        EXPECT_GE(s.trackZ, 0.0f);
        EXPECT_LE(s.trackZ, 2.0f);
    }
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(Sprites, VariedSpritesStayAroundTheSceneValues)
{
    Sprite& s = sprite(2);
    for (int i = 0; i < 300; ++i) {
        scene->isUniform = false;
        scene->spriteSize = 1.8f;
        scene->spriteSpin = 600.0f;
        s.respawn(*scene);
        // Tiles 0 to 3 are drawn at half scale, so doubling brings them back to the common range:
        // tile 2 at scale 0.6 counts as 1.2. The upper bounds follow from the scene values, 1.8
        // being the size itself and 1200 twice the spin.
        const float full = s.tile < 4 ? s.scale * 2.0f : s.scale;
        EXPECT_GE(full, 0.5f);
        EXPECT_LE(full, 1.8f);
        EXPECT_GE(s.spin, 360.0f);
        EXPECT_LT(s.spin, 1200.0f);
    }
}

TEST_F(Sprites, PathsOfBothModes)
{
    ms.setAngle(36.0f);
    Sprite& s = sprite(1);
    // Fixed by hand because a re-spawn picks it by chance. The clock stays within one life from
    // here on, so update() has no reason to re-spawn and overwrite it.
    s.isTransient = 0;
    s.birthTime = 0.0f;
    ms.curTime = 8.0f;  // half a life
    s.update(*scene);
    // Fly-through: down the lane toward the viewer, brightest mid-life.
    EXPECT_NEAR(s.pos.x, 4 * 0.866025, 1e-4);
    EXPECT_NEAR(s.pos.y, 4.5, 1e-5);
    EXPECT_NEAR(s.pos.z, -3.5, 1e-5);
    EXPECT_NEAR(s.alpha, 1.0, 1e-5);
    EXPECT_FLOAT_EQ(s.rotation, s.spin * 0.5f);

    // Mirrored: across the wedge chord at a fixed height and depth, opaque.
    isFlyThrough = false;
    ms.curTime = 2.0f;  // an eighth of a life
    s.update(*scene);
    // The centre travels from -scale to edgeLength + scale, a distance of 2 * scale + edgeLength,
    // so the sprite starts and ends just outside the chord. At life 2 / 16 = 0.125 it has covered
    // an eighth of that.
    EXPECT_NEAR(s.pos.x, (2 * s.scale + ms.edgeLength) * 0.125 - s.scale, 1e-5);
    EXPECT_EQ(s.pos.y, s.trackY);
    EXPECT_EQ(s.pos.z, s.trackZ);
    EXPECT_EQ(s.alpha, 1.0f);
    ms.curTime = 0.0f;
    s.update(*scene);
    EXPECT_FLOAT_EQ(s.pos.x, -s.scale);  // right edge on x = 0
    s.isTransient = 1;
    s.update(*scene);
    EXPECT_EQ(s.alpha, 0.0f);
}

TEST_F(Sprites, OneLifeInTenIsTransientAndTheTracksSpanTheirWholeRanges)
{
    constexpr int kLives = 20000;
    Sprite& s = sprite(4);
    int transient = 0;
    // Each extreme starts at or beyond the opposite end of its range, so that the draws replace
    // it.
    float lowY = 0.0f, highY = -3.0f, lowZ = 3.0f, highZ = -1.0f;
    for (int i = 0; i < kLives; ++i) {
        s.respawn(*scene);
        transient += s.isTransient != 0;
        // A hundredth at the end of a 2.4 range is hit about once in 240 uniform draws, some 83
        // times in 20000, so the tight bounds below hold with a wide margin.
        lowY = std::min(lowY, s.trackY);
        highY = std::max(highY, s.trackY);
        lowZ = std::min(lowZ, s.trackZ);
        highZ = std::max(highZ, s.trackZ);
    }
    // Five standard deviations of a one-in-ten chance over the lives.
    EXPECT_NEAR(transient / double(kLives), 0.1, 5 * std::sqrt(0.1 * 0.9 / kLives));
    EXPECT_GE(lowY, -2.4f);
    EXPECT_LT(lowY, -2.39f);
    EXPECT_LE(highY, 0.0f);
    EXPECT_GT(highY, -0.01f);
    EXPECT_GE(lowZ, 0.0f);
    EXPECT_LT(lowZ, 0.01f);
    EXPECT_LE(highZ, 2.0f);
    EXPECT_GT(highZ, 1.99f);
}

}  // namespace
