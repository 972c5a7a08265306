// A whole run against a stored record of it: four minutes replayed from a
// fixed calendar time on a stepped clock, with key presses, through the real
// mirror system. Every random draw of the run, its order and its count shows
// in these tables, so a reordered or an extra draw fails here even where the
// picture would still look right.
//
// The tables were printed by print_golden_run (golden_run.cpp plays the run
// for both). After a deliberate change of the behaviour, regenerate them:
//   cmake --build build --target print_golden_run
//   build/tests/golden/print_golden_run
// and paste the output over the tables below.
#include "golden/golden_run.h"

#include "support/gl_fixture.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// time, angle, nbrRef, isPartial, nbrReflections, isAnimating, animToAngle,
// isMirrorOff, isMirrored, frameDelay
const MirrorRow kMirror[] = {
    {5.0f, 15.0f, 24, false, 24.0f, false, 0.0f, false, false, 41},
    {12.0f, 15.0f, 24, false, 24.0f, false, 0.0f, false, false, 29},
    {14.5f, 14.5714502f, 25, true, 24.7058449f, false, 0.0f, false, false, 23},
    {16.5f, 14.0865374f, 26, true, 25.5563164f, true, 10.5882349f, false, false, 20},
    {19.5f, 10.5882349f, 34, false, 34.0f, false, 10.5882349f, true, false, 15},
    {21.5f, 10.5882349f, 34, false, 34.0f, false, 10.5882349f, false, true, 11},
    {24.0f, 10.5882349f, 34, false, 34.0f, false, 10.5882349f, false, false, 7},
    {30.0f, 10.5882349f, 34, false, 34.0f, false, 10.5882349f, false, true, 1},
    {60.0f, 10.5882349f, 34, false, 34.0f, false, 10.5882349f, false, true, 1},
    {120.0f, 10.5882349f, 34, false, 34.0f, false, 10.5882349f, false, true, 1},
    {180.0f, 15.0f, 24, false, 24.0f, false, 15.0f, false, true, 1},
    {240.0f, 25.7142849f, 14, false, 14.0f, false, 25.7142849f, false, true, 1},
};

// time, isFlyThrough, isAutoSwitch, fade, fadeStartTime, spriteSize, spriteSpin,
// stepCount, nbrSteps, isUniform, sizeDelta, spinDelta
const SceneRow kScene[] = {
    {5.0f, true, true, 0, 0.0f, 1.1318934f, 670.318298f, 0, 7, true, 0.373592317f, -539.44519f},
    {12.0f, true, true, 0, 0.0f, 1.35844505f, 343.191193f, 4, 7, true, 0.373592317f, -539.44519f},
    {14.5f, true, true, 0, 0.0f, 1.48479104f, 160.754913f, 6, 7, true, 0.373592317f, -539.44519f},
    {16.5f, true, true, 0, 0.0f, 1.50548577f, 130.873108f, 7, 7, true, 0.373592317f, -539.44519f},
    {19.5f, false, false, 2, 18.6660004f, 1.50548577f, 130.873108f, 1, 7, false, 0.0f, 0.0f},
    {21.5f, false, false, 0, 18.6660004f, 1.50548577f, 130.873108f, 0, 1, true, -0.448919713f, 474.129486f},
    {24.0f, true, false, 2, 23.9580021f, 1.056566f, 605.002563f, 1, 1, true, -0.448919713f, 474.129486f},
    {30.0f, false, false, 0, 27.0000019f, 1.056566f, 605.002563f, 3, 5, false, 0.0f, 0.0f},
    {60.0f, false, false, 0, 27.0000019f, 1.056566f, 302.400574f, 1, 3, true, 0.0f, 432.303253f},
    {120.0f, false, false, 0, 27.0000019f, 0.960043669f, 462.208923f, 4, 11, true, 0.0f, 0.0f},
    {180.0f, false, false, 0, 27.0000019f, 1.85843873f, 563.154419f, 1, 4, false, -0.902623057f, 0.0f},
    {240.0f, false, false, 0, 27.0000019f, 1.09685051f, 563.154419f, 5, 7, false, 0.0f, 0.0f},
};

// tile, isTransient, scale, spin, trackY, trackZ, birthTime, life, alpha
const SpriteRow kSprites[] = {
    // at 180 s
    {6, 1, 0.780340552f, 722.869812f, -1.09771419f, 0.974456012f, 164.958008f, 0.940125465f, 0.18699646f},
    {5, 0, 0.937998772f, 760.886658f, -1.52729273f, 0.951200902f, 179.358002f, 0.0401258469f, 1.0f},
    {1, 0, 0.56193459f, 618.753174f, -1.64807272f, 1.647084f, 177.757996f, 0.140126228f, 1.0f},
    {6, 1, 1.99947357f, 563.154419f, -1.07618034f, 0.251350433f, 176.158005f, 0.240125656f, 0.684834361f},
    {4, 0, 1.92995238f, 563.154419f, -1.00498676f, 0.124820702f, 174.557999f, 0.340126038f, 1.0f},
    {6, 0, 1.75614953f, 563.154419f, -1.25050199f, 0.727072954f, 172.958008f, 0.440125465f, 1.0f},
    {3, 0, 0.765102863f, 563.154419f, -1.45141149f, 1.46769619f, 171.358002f, 0.540125847f, 1.0f},
    {5, 1, 1.30426192f, 563.154419f, -0.269246489f, 1.02713096f, 169.757996f, 0.640126228f, 0.904658854f},
    {2, 0, 0.565229535f, 563.154419f, -1.86033511f, 1.04916537f, 168.158005f, 0.740125656f, 1.0f},
    {1, 0, 0.530468941f, 563.154419f, -0.554460287f, 0.376354247f, 166.557999f, 0.840126038f, 1.0f},
    // at 240 s
    {5, 0, 1.09685051f, 563.154419f, -2.22355413f, 0.0115359966f, 228.958008f, 0.690125465f, 1.0f},
    {3, 0, 0.548425257f, 563.154419f, -1.52824485f, 0.509231865f, 227.358002f, 0.790125847f, 1.0f},
    {5, 0, 1.09685051f, 563.154419f, -1.43705559f, 1.05923641f, 225.757996f, 0.890126228f, 1.0f},
    {1, 0, 0.548425257f, 563.154419f, -1.01165199f, 0.762474418f, 224.158005f, 0.990125656f, 1.0f},
    {3, 0, 0.414936721f, 360.0f, -1.81887877f, 1.19071019f, 238.557999f, 0.0901260376f, 1.0f},
    {6, 0, 0.588160515f, 360.0f, -1.2476455f, 0.0491347983f, 236.958008f, 0.190125465f, 1.0f},
    {0, 0, 0.293788821f, 1044.32861f, -0.683736682f, 1.31742299f, 235.358002f, 0.290125847f, 1.0f},
    {2, 0, 0.445628971f, 694.37439f, -0.206549272f, 0.840418696f, 233.757996f, 0.390126228f, 1.0f},
    {5, 0, 1.00373554f, 636.455383f, -1.44782245f, 0.14831996f, 232.158005f, 0.490125656f, 1.0f},
    {0, 0, 0.470210105f, 360.0f, -0.792797625f, 1.12350845f, 230.557999f, 0.590126038f, 1.0f},
};

// Counted apart from the tables because they sample single moments. Two glides between the rows at
// 120 s and 180 s, say, would leave just the last angle to see.
constexpr int kRandomReflectionChanges = 2;

// Floats as stored, to the few units in their last place that printing and
// other optimisation levels may move them.
void expectClose(float actual, float expected, const std::string& what)
{
    // The allowance is relative above 1 and absolute below it: a spin of 563.154419 may be off by
    // about 0.0056, an alpha of 0.187 by 0.00001. Without the floor of 1, an expected 0.0 would
    // have no allowance at all. A NaN from the run fails too, since it is near nothing.
    EXPECT_NEAR(actual, expected, 1e-5 * std::max(1.0f, std::abs(expected))) << what;
}

// Built on the GL fixture because playGoldenRun() needs a current GL context.
class GoldenRunTest : public GLTest {
protected:
    void SetUp() override
    {
        // An override replaces the base's SetUp, so the base's has to be called here. If it skips
        // or fails fatally, the test framework does not enter the test body.
        GLTest::SetUp();
    }
};

TEST_F(GoldenRunTest, TheRunFollowsItsRecord)
{
    // Played once; all three tables are compared with this one result, so they describe the same
    // sequence of draws.
    const GoldenRun run = playGoldenRun();
    // These stop the test on a mismatch, because the loops below take their bounds from the stored
    // tables and index the run's vectors unchecked. A run with fewer rows would otherwise be read
    // past its end.
    ASSERT_EQ(run.mirror.size(), std::size(kMirror));
    ASSERT_EQ(run.scene.size(), std::size(kScene));
    ASSERT_EQ(run.sprites.size(), std::size(kSprites));
    // Not fatal, so a wrong count still lets the tables show where the run left its record.
    EXPECT_EQ(run.randomReflectionChanges, kRandomReflectionChanges);
    // Rows are paired by position, so the tables must keep the order in which the run takes its
    // moments. As that order is by time, the first row that fails bounds when the run diverged.
    for (size_t k = 0; k < std::size(kMirror); ++k) {
        const MirrorRow& a = run.mirror[k];
        const MirrorRow& e = kMirror[k];
        const std::string at = "mirror system at " + std::to_string(e.time) + " s: ";
        expectClose(a.angle, e.angle, at + "angle");
        EXPECT_EQ(a.nbrRef, e.nbrRef) << at << "nbrRef";
        // In the record this goes with a count of reflections that is not whole: 360 / 14.5714502
        // gives 24.7058449 at 14.5 s, with nbrRef at 25, while 360 / 15 gives 24 and false.
        EXPECT_EQ(a.isPartial, e.isPartial) << at << "isPartial";
        expectClose(a.nbrReflections, e.nbrReflections, at + "nbrReflections");
        EXPECT_EQ(a.isAnimating, e.isAnimating) << at << "isAnimating";
        // The target stays after its glide has ended: from 19.5 s to 120 s it is still 10.5882349
        // with isAnimating false.
        expectClose(a.animToAngle, e.animToAngle, at + "animToAngle");
        EXPECT_EQ(a.isMirrorOff, e.isMirrorOff) << at << "isMirrorOff";
        EXPECT_EQ(a.isMirrored, e.isMirrored) << at << "isMirrored";
        EXPECT_EQ(a.frameDelay, e.frameDelay) << at << "frameDelay";
    }
    for (size_t k = 0; k < std::size(kScene); ++k) {
        const SceneRow& a = run.scene[k];
        const SceneRow& e = kScene[k];
        const std::string at = "scene at " + std::to_string(e.time) + " s: ";
        EXPECT_EQ(a.isFlyThrough, e.isFlyThrough) << at << "isFlyThrough";
        EXPECT_EQ(a.isAutoSwitch, e.isAutoSwitch) << at << "isAutoSwitch";
        EXPECT_EQ(a.fade, e.fade) << at << "fade";
        // Frames are 1/24 s apart, about 0.042, and the allowance at 27 s is 0.00027, so a fade
        // that starts one frame early or late fails.
        expectClose(a.fadeStartTime, e.fadeStartTime, at + "fadeStartTime");
        expectClose(a.spriteSize, e.spriteSize, at + "spriteSize");
        expectClose(a.spriteSpin, e.spriteSpin, at + "spriteSpin");
        EXPECT_EQ(a.stepCount, e.stepCount) << at << "stepCount";
        EXPECT_EQ(a.nbrSteps, e.nbrSteps) << at << "nbrSteps";
        EXPECT_EQ(a.isUniform, e.isUniform) << at << "isUniform";
        // The record can be checked by hand: from 5 s to 16.5 s stepCount goes from 0 to 7 of 7,
        // and the size from 1.1318934 by 0.373592317 to 1.50548577. The steps in between are not
        // equal parts of the delta.
        expectClose(a.sizeDelta, e.sizeDelta, at + "sizeDelta");
        expectClose(a.spinDelta, e.spinDelta, at + "spinDelta");
    }
    // Ten rows for each of the two moments, not sorted by age: at 180 s the first was born at
    // 164.958 and the second at 179.358.
    for (size_t k = 0; k < std::size(kSprites); ++k) {
        const SpriteRow& a = run.sprites[k];
        const SpriteRow& e = kSprites[k];
        // Sprite rows carry no time, so it is looked up among the last moments of the mirror
        // table. For k = 13 that is sprite 3 at row 12 - 2 + 1 = 11, which is 240 s.
        const std::string at = "sprite " + std::to_string(k % 10) + " at " +
                               std::to_string(kMirror[std::size(kMirror) - kSpriteMoments + k / 10].time) + " s: ";
        EXPECT_EQ(a.tile, e.tile) << at << "tile";
        EXPECT_EQ(a.isTransient, e.isTransient) << at << "isTransient";
        expectClose(a.scale, e.scale, at + "scale");
        expectClose(a.spin, e.spin, at + "spin");
        expectClose(a.trackY, e.trackY, at + "trackY");
        expectClose(a.trackZ, e.trackZ, at + "trackZ");
        expectClose(a.birthTime, e.birthTime, at + "birthTime");
        // In the record this is the age over 16 s: (180 - 179.358) / 16 gives 0.0401. Being below
        // 1 it is held to 0.00001, or 0.00016 s of age, tighter than birthTime itself.
        expectClose(a.life, e.life, at + "life");
        // In the record just the sprites with isTransient 1 are below 1.0 here.
        expectClose(a.alpha, e.alpha, at + "alpha");
    }
}

}  // namespace
