#include "app/frame_clock.h"
#include "mirror/mirror_state.h"
#include "mirror/mirror_system.h"
#include "mirror/wedge_plan.h"
#include "scene/pattern_scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

void MirrorSystem::advanceFrame(int flags)
{
    // Decided before the sprites move, so a mode flip in this frame's update
    // shows from the next frame on.
    isMirrored = (flags & kDrawMirrored) != 0 && scene->mirrorsAllowed() && !isMirrorOff;
    updateClock(*this);
    scene->updateSprites();
    advanceAnimation();
    setAngle(nextAngle);
}

void MirrorSystem::drawFrame(int flags)
{
    advanceFrame(flags);
    drawPicture();
}

void MirrorSystem::drawPicture()
{
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, kEyeDistance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    drawWedges();
    glFlush();
}

void MirrorSystem::drawWedges()
{
    WedgePlan plan;
    planWedges(*this, plan);

    glPushMatrix();
    scene->drawBackdrop();
    if (plan.isClipped) {
        glEnable(GL_CLIP_PLANE0);
        glEnable(GL_CLIP_PLANE1);
    }
    for (int p = 0; p < plan.nbrPasses; ++p) {
        const WedgePass& pass = plan.passes[p];
        glPushMatrix();
        glRotatef(pass.rotation, 0.0f, 0.0f, 1.0f);
        glFrontFace(GL_CCW);
        for (int c = 0; c < pass.nbrCopies; ++c) {
            const WedgeCopy& copy = pass.copies[c];
            if (copy.isMirrored) {
                glScalef(-1.0f, 1.0f, 1.0f);
                // The mirror reverses every quad's winding; keep them front-facing.
                glFrontFace(GL_CW);
            }
            // Loaded after the copy's own transform, so each copy is cut
            // in its own coordinates.
            const bool partial = copy.planes == PlanePair::Partial;
            glClipPlane(GL_CLIP_PLANE0, partial ? partialStartPlane : startPlane);
            glClipPlane(GL_CLIP_PLANE1, partial ? partialEndPlane : endPlane);
            scene->drawSprites();
        }
        glPopMatrix();
    }
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glFrontFace(GL_CCW);
    glPopMatrix();
    scene->endDraw();
}
