// tamberlo-golden-run: prints the tables of golden_run_test.cpp from the
// code as it is. Run it only after a deliberate change of the behaviour, and
// paste its output over the tables:
//   build/tests/golden/print_golden_run > /tmp/tables.txt
#include "golden/golden_run.h"

#include "platform/offscreen_gl.h"

#include <cstdio>
#include <cstring>
#include <string>

static const char* flag(bool b) { return b ? "true" : "false"; }

// A float literal that reads back as the same float.
static std::string real(float value)
{
    // Nine significant digits are enough to tell any two floats apart, and the longest finite
    // result, such as -1.17549435e-38, takes 15 characters of the 32.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    std::string literal = text;
    // %.9g drops the point from a whole value, and 3f is not a valid literal, so 3 becomes 3.0f.
    // An exponent is enough by itself: 1e-05 becomes 1e-05f.
    if (std::strpbrk(text, ".e") == nullptr)
        literal += ".0";
    return literal + "f";
}

int main()
{
    // Failing here leaves standard output empty and the exit code 1, so no half table can be
    // pasted.
    OffscreenGL* gl = createOffscreenGL(64, 64);
    if (gl == nullptr)
        return 1;
    const GoldenRun run = playGoldenRun();
    destroyOffscreenGL(gl);

    std::printf("// time, angle, nbrRef, isPartial, nbrReflections, isAnimating, animToAngle,\n"
                "// isMirrorOff, isMirrored, frameDelay\n");
    std::printf("const MirrorRow kMirror[] = {\n");
    // The rows are printed as positional initialisers, so the order of the arguments must follow
    // the members of the row types.
    for (const MirrorRow& r : run.mirror)
        std::printf("    {%s, %s, %d, %s, %s, %s, %s, %s, %s, %d},\n", real(r.time).c_str(), real(r.angle).c_str(), r.nbrRef,
                    flag(r.isPartial), real(r.nbrReflections).c_str(), flag(r.isAnimating), real(r.animToAngle).c_str(),
                    flag(r.isMirrorOff), flag(r.isMirrored), r.frameDelay);
    std::printf("};\n\n// time, isFlyThrough, isAutoSwitch, fade, fadeStartTime, spriteSize, spriteSpin,\n"
                "// stepCount, nbrSteps, isUniform, sizeDelta, spinDelta\n");
    std::printf("const SceneRow kScene[] = {\n");
    for (const SceneRow& r : run.scene)
        std::printf("    {%s, %s, %s, %d, %s, %s, %s, %d, %d, %s, %s, %s},\n", real(r.time).c_str(),
                    flag(r.isFlyThrough), flag(r.isAutoSwitch), r.fade, real(r.fadeStartTime).c_str(),
                    real(r.spriteSize).c_str(), real(r.spriteSpin).c_str(), r.stepCount, r.nbrSteps,
                    flag(r.isUniform), real(r.sizeDelta).c_str(), real(r.spinDelta).c_str());
    std::printf("};\n\n// tile, isTransient, scale, spin, trackY, trackZ, birthTime, life, alpha\n");
    std::printf("const SpriteRow kSprites[] = {\n");
    for (size_t i = 0; i < run.sprites.size(); ++i) {
        const SpriteRow& r = run.sprites[i];
        // Sprites are taken in groups of ten, one group for each of the last kSpriteMoments mirror
        // rows, whose time heads the group. Sprite 10 thus starts the second group and reads
        // mirror[size - kSpriteMoments + 1]. This needs at least kSpriteMoments mirror rows and at
        // most ten times that many sprites.
        if (i % 10 == 0)
            std::printf("    // at %g s\n", static_cast<double>(run.mirror[run.mirror.size() - kSpriteMoments + i / 10].time));
        std::printf("    {%d, %d, %s, %s, %s, %s, %s, %s, %s},\n", r.tile, r.isTransient, real(r.scale).c_str(),
                    real(r.spin).c_str(), real(r.trackY).c_str(), real(r.trackZ).c_str(), real(r.birthTime).c_str(),
                    real(r.life).c_str(), real(r.alpha).c_str());
    }
    std::printf("};\n\nconstexpr int kRandomReflectionChanges = %d;\n", run.randomReflectionChanges);
    return 0;
}
