// The copies of one frame as GL itself cuts them: drawWedges runs in GL's
// feedback mode, which hands back every polygon after the clip planes in
// window coordinates and in drawing order. One sprite large enough to cover
// the view makes each copy show up as the part of the view its wedge holds.
#include "mirror/mirror_system.h"
#include "scene/pattern_scene.h"
#include "scene/sprite.h"
#include "support/gl_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Present only under LeakSanitizer.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace {

// Mesa's feedback path allocates a block it never frees, once per context;
// the leak check is not shown what it allocates in that mode.
struct DriverAllocationsUnchecked {
    DriverAllocationsUnchecked()
    {
        if (__lsan_disable != nullptr)
            __lsan_disable();
    }
    ~DriverAllocationsUnchecked()
    {
        if (__lsan_enable != nullptr)
            __lsan_enable();
    }
};

constexpr int kSide = 192;  // a square view, so angles on screen are angles in the wedge plane
constexpr float kMarkerAlpha = 0.375f;  // no backdrop polygon has this opacity

struct Point {
    double x, y;
};
using Polygon = std::vector<Point>;

// A sector of directions on screen, counter-clockwise from start, in degrees.
struct Sector {
    double start, width;
};

double normalised(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}

// How far, in degrees, a direction lies outside the sector (0 inside).
double outside(const Sector& s, double direction)
{
    const double from = normalised(direction - s.start);
    if (from <= s.width)
        return 0.0;
    return std::min(from - s.width, 360.0 - from);
}

double area(const Polygon& p)
{
    double twice = 0.0;
    for (size_t k = 0; k < p.size(); ++k) {
        const Point& a = p[k];
        const Point& b = p[(k + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2.0;
}

// The view's area, in pixels, that a sector holds.
double viewArea(const Sector& s)
{
    const int n = 2 * kSide;  // samples per side
    long inside = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = (i + 0.5) / n * kSide - kSide / 2.0;
            const double y = (j + 0.5) / n * kSide - kSide / 2.0;
            inside += outside(s, std::atan2(y, x) * 180.0 / M_PI) == 0.0;
        }
    return static_cast<double>(inside) / (n * n) * kSide * kSide;
}

// Where each copy must land, in drawing order: pass i (i = 0, 2, ...) draws a
// plain copy into [270 + i a, 270 + (i + 1) a] and a mirrored one into
// [270 + (i - 1) a, 270 + i a]; the copy that closes the circle is p wide.
std::vector<Sector> expectedSectors(int n, double a, bool isPartial, double p)
{
    std::vector<Sector> sectors;
    for (int i = 0; i < n; i += 2) {
        if (i + 1 < n)
            sectors.push_back({270.0 + i * a, i + 2 == n && isPartial ? p : a});
        sectors.push_back({270.0 + (i - 1) * a, i + 1 == n && isPartial ? p : a});
    }
    return sectors;
}

class ClipPlanes : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        ms = std::make_unique<MirrorSystem>(kSide, kSide);
        ms->curTime = 0.0f;  // the sprite frame unturned
        // Sprite 0 covers the view; the others sit behind the camera.
        for (int i = 0; i < 10; ++i) {
            Sprite& s = ms->scene->sprites[i];
            s.pos = i == 0 ? Vec3{0.0f, 0.0f, 0.0f} : Vec3{0.0f, 0.0f, 50.0f};
            s.scale = 20.0f;
            s.rotation = 0.0f;
            s.alpha = kMarkerAlpha;
        }
    }

    void TearDown() override
    {
        ms.reset();
        GLTest::TearDown();
    }

    // The sprite polygons drawWedges produces, in drawing order.
    std::vector<Polygon> feedback()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        std::vector<GLfloat> buffer(1 << 20);
        GLint used = 0;
        {
            const DriverAllocationsUnchecked unchecked;
            glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
            glRenderMode(GL_FEEDBACK);
            ms->drawWedges();
            used = glRenderMode(GL_RENDER);
        }
        EXPECT_GT(used, 0) << "feedback buffer overflowed or empty";
        std::vector<Polygon> polygons;
        constexpr int kVertexFloats = 7;  // x, y, z, r, g, b, a
        for (GLint k = 0; k < used;) {
            const auto token = static_cast<GLenum>(buffer[k++]);
            if (token == GL_PASS_THROUGH_TOKEN) {
                ++k;
                continue;
            }
            int count = 1;
            if (token == GL_POLYGON_TOKEN)
                count = static_cast<int>(buffer[k++]);
            else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
                count = 2;
            Polygon polygon;
            bool isSprite = token == GL_POLYGON_TOKEN;
            for (int v = 0; v < count; ++v, k += kVertexFloats) {
                polygon.push_back({buffer[k] - kSide / 2.0, buffer[k + 1] - kSide / 2.0});
                isSprite = isSprite && std::abs(buffer[k + 6] - kMarkerAlpha) < 1e-4f;
            }
            if (isSprite)
                polygons.push_back(polygon);
        }
        return polygons;
    }

    std::unique_ptr<MirrorSystem> ms;
};

struct Case {
    const char* name;
    float angle;
    int nbrRef;
    bool isPartial;
};

// Each polygon falls within one wedge; those of one copy come together, and
// the copies come in the order above and fill their wedges.
void expectCopiesInTheirWedges(const std::vector<Polygon>& polygons, const std::vector<Sector>& sectors)
{
    constexpr double kSlack = 0.3;  // degrees
    std::vector<double> filled(sectors.size(), 0.0);
    size_t copy = 0;
    for (size_t k = 0; k < polygons.size(); ++k) {
        auto fits = [&](const Sector& s) {
            for (const Point& v : polygons[k]) {
                if (std::hypot(v.x, v.y) < 2.0)
                    continue;  // the centre has no direction
                if (outside(s, std::atan2(v.y, v.x) * 180.0 / M_PI) > kSlack)
                    return false;
            }
            return true;
        };
        if (!fits(sectors[copy]) && copy + 1 < sectors.size() && fits(sectors[copy + 1]))
            ++copy;
        ASSERT_TRUE(fits(sectors[copy])) << "polygon " << k << " lies outside the wedge of copy " << copy
                                         << " (from " << sectors[copy].start << ", " << sectors[copy].width
                                         << " wide) and of the copy after it";
        filled[copy] += area(polygons[k]);
    }
    EXPECT_EQ(copy + 1, sectors.size()) << "copies drawn";
    for (size_t c = 0; c < sectors.size(); ++c) {
        const double expected = viewArea(sectors[c]);
        EXPECT_NEAR(filled[c], expected, 0.02 * expected + 20.0)
            << "copy " << c << " (from " << sectors[c].start << ", " << sectors[c].width << " wide)";
    }
}

TEST_F(ClipPlanes, EveryCopyLandsInItsOwnWedgeTheNarrowOneIncluded)
{
    const Case cases[] = {
        {"8 whole", 45.0f, 8, false},
        {"9 whole, odd", 40.0f, 9, false},
        {"8, even, partial", 50.0f, 8, true},
        {"7, odd, partial", 55.0f, 7, true},
        {"7, odd, nearly whole partial", 51.428574f, 7, true},
        {"5, odd, partial", 80.0f, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ms->setAngle(c.angle);
        ms->isMirrored = true;
        ASSERT_EQ(ms->nbrRef, c.nbrRef);
        ASSERT_EQ(ms->isPartial, c.isPartial);
        const double fraction = ms->nbrReflections - std::trunc(ms->nbrReflections);
        const double p = fraction * c.angle;
        expectCopiesInTheirWedges(feedback(), expectedSectors(c.nbrRef, c.angle, c.isPartial, p));
    }
}

TEST_F(ClipPlanes, WithoutMirrorsOneUncutCopyFillsTheView)
{
    ms->setAngle(50.0f);
    ms->isMirrored = false;
    const std::vector<Polygon> polygons = feedback();
    double total = 0.0;
    for (const Polygon& p : polygons)
        total += area(p);
    EXPECT_NEAR(total, kSide * kSide, 1.0);
    EXPECT_LE(polygons.size(), 2u) << "one quad, as GL may split it";
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
}

}  // namespace
