// How much of the scene a view shows: the designed 90 degrees on screens of
// 5 : 4 and wider, and on narrower ones a field that shows a 5 : 4 screen's
// width, as the rule's numbers and as the GL projection the mirror system
// sets.
#include "mirror/mirror_system.h"
#include "mirror/view_field.h"
#include "support/gl_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

struct FieldCase {
    int width, height;
    double halfHeight;  // 1: the designed field
};

const FieldCase kFields[] = {
    {2560, 1080, 1.0},  {1920, 1080, 1.0},  {1024, 768, 1.0},
    {152, 112, 1.0},    // the Windows settings dialogue's preview
    {1280, 1024, 1.0},  // 5 : 4 itself
    {1279, 1024, 1.25 * 1024 / 1279},
    {1000, 1000, 1.25}, {1080, 1920, 1.25 * 1920 / 1080}, {600, 1000, 1.25 * 1000 / 600},
    {540, 960, 1.25 * 960 / 540}, {1, 1000, 1250.0},
    // A window squeezed to nothing keeps the designed field.
    {800, 0, 1.0},      {0, 600, 1.0},      {0, 0, 1.0},        {-3, 200, 1.0},
};

std::string name(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

TEST(ViewField, DesignedFromFiveByFourOnAndSizedByTheWidthBelow)
{
    for (const FieldCase& c : kFields) {
        SCOPED_TRACE(name(c.width, c.height));
        const ViewField f = viewField(c.width, c.height);
        if (c.halfHeight == 1.0) {
            // Exactly the designed numbers: the same projection, bit for bit.
            EXPECT_EQ(f.fovy, 90.0);
            EXPECT_EQ(f.halfHeight, 1.0);
            continue;
        }
        EXPECT_NEAR(f.halfHeight, c.halfHeight, 1e-12 * c.halfHeight);
        EXPECT_NEAR(std::tan(f.fovy / 2.0 * std::numbers::pi / 180.0), f.halfHeight, 1e-9 * f.halfHeight);
        EXPECT_GT(f.fovy, 90.0);
        EXPECT_LT(f.fovy, 180.0);
        // Across, the 1.25 a 5 : 4 screen shows a unit in front.
        EXPECT_NEAR(f.halfHeight * c.width / c.height, 1.25, 1e-12);
    }
}

// Where a point the camera sees lands across the view, -1 at its left edge
// and 1 at its right, by the projection now in force.
struct Projected {
    double x, y;
};

Projected project(const GLdouble (&m)[16], double x, double y, double z)
{
    const double clipX = m[0] * x + m[4] * y + m[8] * z + m[12];
    const double clipY = m[1] * x + m[5] * y + m[9] * z + m[13];
    const double clipW = m[3] * x + m[7] * y + m[11] * z + m[15];
    return {clipX / clipW, clipY / clipW};
}

class ViewFieldGl : public GLTest {};

TEST_F(ViewFieldGl, TheMirrorSystemsProjectionShowsAFiveByFourScreensWidth)
{
    MirrorSystem ms(kWidth, kHeight);
    // The plane of the clouds and the logo, seen from the camera.
    const double z = -kEyeDistance;
    for (const FieldCase& c : kFields) {
        if (c.width <= 0 || c.height <= 0)
            continue;
        SCOPED_TRACE(name(c.width, c.height));
        ms.reshape(c.width, c.height);
        GLdouble projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        if (c.halfHeight == 1.0) {
            // As the designed projection is made, to the last bit.
            GLdouble designed[16];
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluPerspective(90.0, static_cast<double>(c.width) / c.height, 1.0, 20.0);
            glGetDoublev(GL_PROJECTION_MATRIX, designed);
            glMatrixMode(GL_MODELVIEW);
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(projection[i], designed[i]) << "element " << i;
            continue;
        }
        // A 5 : 4 view's sides, 6.875 units out, are this view's sides; its
        // top and bottom, 5.5 units up and down, lie inside. GL keeps the
        // matrix in float.
        const double side = 1.25 * kEyeDistance;
        EXPECT_NEAR(project(projection, side, 0.0, z).x, 1.0, 1e-6);
        EXPECT_NEAR(project(projection, -side, 0.0, z).x, -1.0, 1e-6);
        const double top = project(projection, 0.0, kEyeDistance, z).y;
        EXPECT_NEAR(top, 1.0 / c.halfHeight, 1e-6);
        EXPECT_LT(top, 1.0);
        // The logo's lettering ends 6.8 units right of the centre.
        EXPECT_LT(project(projection, 6.8, -5.0, z).x, 1.0);
    }
}

}  // namespace
