#include "scene/gradient.h"

#include "mirror/view_field.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// The camera sits 15.5 units in front of the gradient's plane.
constexpr double kPlaneDistance = 15.5;

constexpr float kDark[3] = {0.0f, 0.0f, 0.25f};
constexpr float kPale[3] = {0.5f, 0.5f, 1.0f};

GradientVertex vertex(float x, float y, const float (&colour)[3])
{
    return {x, y, colour[0], colour[1], colour[2]};
}

}  // namespace

float gradientReach(int viewWidth, int viewHeight)
{
    const double aspect = static_cast<double>(viewWidth > 0 ? viewWidth : 0) / (viewHeight > 0 ? viewHeight : 1);
    const double halfHeight = kPlaneDistance * viewField(viewWidth, viewHeight).halfHeight;
    return static_cast<float>(halfHeight * std::hypot(1.0, aspect) + 1.0);
}

int gradientQuads(int viewWidth, int viewHeight, GradientQuad (&quads)[kMaxGradientQuads])
{
    const float s = kGradientHalfSide;
    quads[0] = {{vertex(-s, s, kDark), vertex(s, s, kDark), vertex(s, -s, kPale), vertex(-s, -s, kPale)}};
    // The turning square covers every corner of the view while its inscribed
    // circle does.
    const float r = gradientReach(viewWidth, viewHeight);
    if (r <= s)
        return 1;

    // Columns and rows of the margin; the middle ones are the square's, so
    // neighbouring quads share whole edges and no pixel is drawn twice.
    const float edges[4] = {-r, -s, s, r};
    int n = 1;
    for (int row = 0; row < 3; ++row) {
        const float top = edges[3 - row], bottom = edges[2 - row];
        const float(&topColour)[3] = row == 2 ? kPale : kDark;
        const float(&bottomColour)[3] = row == 0 ? kDark : kPale;
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                continue;
            const float left = edges[column], right = edges[column + 1];
            quads[n++] = {{vertex(left, top, topColour), vertex(right, top, topColour),
                           vertex(right, bottom, bottomColour), vertex(left, bottom, bottomColour)}};
        }
    }
    return n;
}

void drawGradient(double t, int viewWidth, int viewHeight)
{
    GradientQuad quads[kMaxGradientQuads];
    const int n = gradientQuads(viewWidth, viewHeight, quads);
    // Clockwise corners: culling stays off while it is drawn.
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    glRotatef(static_cast<float>(8.0 * t), 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    for (int i = 0; i < n; ++i)
        for (const GradientVertex& v : quads[i].v) {
            glColor3f(v.r, v.g, v.b);
            glVertex3f(v.x, v.y, kGradientPlaneZ);
        }
    glEnd();
    glPopMatrix();
}
