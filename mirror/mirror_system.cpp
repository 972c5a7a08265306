/*
 * Builds, resizes and tears down one kaleidoscope. The constructor seeds the random source,
 * records the view and starts the clock before it creates the scene, which the destructor deletes.
 * With isGlDrawn false, it stops after the sprites' setup, ahead of its own GL calls.
 */
#include "mirror/mirror_system.h"

#include "app/frame_clock.h"
#include "mirror/random.h"
#include "mirror/view_field.h"
#include "scene/pattern_scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

MirrorSystem::MirrorSystem(int width, int height, bool drawsWithGl) : isGlDrawn(drawsWithGl)
{
    seedRandom(seedOfRun());
    nextRandom();
    viewWidth = width;
    viewHeight = height;
    targetFps = 24;
    frameDelay = 37;
    isMirrorOff = false;
    isAnimating = false;
    reshape(width, height);
    startClock(*this);
    scene = new PatternScene(this);
    if (!isGlDrawn) {
        scene->setupSprites();
        return;
    }
    scene->setup();
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

MirrorSystem::~MirrorSystem()
{
    delete scene;
}

void MirrorSystem::reshape(int width, int height)
{
    viewWidth = width;
    viewHeight = height;
    if (!isGlDrawn)
        return;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A window can be shrunk to no height at all; keep the projection finite.
    const int projectionHeight = height > 0 ? height : 1;
    gluPerspective(viewField(width, height).fovy, static_cast<double>(width) / projectionHeight, 1.0, 20.0);
    // Modelview stays selected because drawPicture calls glLoadIdentity without choosing a matrix;
    // with projection still selected, that would wipe the perspective set here.
    glMatrixMode(GL_MODELVIEW);
}
