// Placeholder frame until the replication lands: a plain wedge outline.
#include "app/frame_clock.h"
#include "mirror/mirror_system.h"
#include "scene/pattern_scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

void MirrorSystem::drawFrame(int flags)
{
    isMirrored = (flags & kDrawMirrored) != 0 && scene->mirrorsAllowed() && !isMirrorOff;
    glDrawBuffer(GL_BACK);
    glClearColor(0.0f, 0.0f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    updateClock(*this);
    scene->updateSprites();
    advanceAnimation();
    setAngle(nextAngle);
    drawWedges();
    glFlush();
}

void MirrorSystem::drawWedges()
{
    glBegin(GL_LINES);
    for (int i = 0; i < nbrRef; ++i) {
        const double direction = (270.0 + i * angle + curTime * 8.0) * 3.14159265358979 / 180.0;
        glColor3f(0.3f + 0.7f * (i % 2), 0.6f, 1.0f);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex3f(static_cast<float>(4.0 * std::cos(direction)), static_cast<float>(4.0 * std::sin(direction)), 0.0f);
    }
    glEnd();
}
