#include "app/frame_clock.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "mirror/view_field.h"
#include "platform/offscreen_gl.h"
#include "scene/display_mode.h"
#include "scene/gradient.h"
#include "support/frame_player.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Nothing the backdrop draws is this red.
constexpr float kUncovered[3] = {1.0f, 0.0f, 0.0f};

struct Size {
    int width, height;
};

std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.width << "x" << s.height; }

// An offscreen context of one size, for as long as the object lives.
struct Context {
    explicit Context(Size s) : size(s), gl(createOffscreenGL(s.width, s.height)) {}
    ~Context() { destroyOffscreenGL(gl); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Pixels read() const
    {
        Pixels pixels(static_cast<size_t>(size.width) * size.height * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.width, size.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    Size size;
    OffscreenGL* gl;
};

// The frame's projection and camera, the view cleared to the uncovered red.
void startView(Size s)
{
    glViewport(0, 0, s.width, s.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(viewField(s.width, s.height).fovy, static_cast<double>(s.width) / s.height, 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glClearColor(kUncovered[0], kUncovered[1], kUncovered[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
}

// The gradient as it was drawn before it had a margin: the square alone.
void drawSquareAlone(double t)
{
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    glRotatef(static_cast<float>(8.0 * t), 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glColor3f(0.0f, 0.0f, 0.25f);
    glVertex3f(-32.0f, 32.0f, -10.0f);
    glVertex3f(32.0f, 32.0f, -10.0f);
    glColor3f(0.5f, 0.5f, 1.0f);
    glVertex3f(32.0f, -32.0f, -10.0f);
    glVertex3f(-32.0f, -32.0f, -10.0f);
    glEnd();
    glPopMatrix();
}

bool isUncovered(const Pixels& p, size_t i) { return p[i] == 255 && p[i + 1] == 0 && p[i + 2] == 0; }

// The largest step of any channel between neighbouring pixels: the gradient
// is smooth, so a seam or a wrong colour past the square's edge shows.
int largestStep(const Pixels& p, Size s)
{
    int largest = 0;
    const size_t row = static_cast<size_t>(s.width) * 3;
    for (size_t i = 0; i < p.size(); ++i) {
        if (i % row + 3 < row)
            largest = std::max(largest, std::abs(p[i] - p[i + 3]));
        if (i + row < p.size())
            largest = std::max(largest, std::abs(p[i] - p[i + row]));
    }
    return largest;
}

size_t countUncovered(const Pixels& p)
{
    size_t n = 0;
    for (size_t i = 0; i < p.size(); i += 3)
        n += isUncovered(p, i);
    return n;
}

// The square drawn alone, then the gradient, at the same turn.
struct Drawn {
    Pixels square, gradient;
};

Drawn drawSquareThenGradient(const Context& context, double angle)
{
    Drawn drawn;
    startView(context.size);
    drawSquareAlone(angle / 8.0);
    drawn.square = context.read();
    startView(context.size);
    drawGradient(angle / 8.0, context.size.width, context.size.height);
    drawn.gradient = context.read();
    return drawn;
}

constexpr double kAngles[] = {0.0, 10.0, 30.0, 45.0, 90.0, 135.0, 200.0, 315.0};

TEST(Gradient, ViewsTheSquareCoveredShowTheSamePixelsAsBefore)
{
    // 16:9, 16:10, 4:3, 10:9, square, and just short of the widest view the
    // turning square covers (1.806 : 1) and of the narrowest (4 : 5, sized
    // by its width).
    const Size sizes[] = {{1920, 1080}, {1920, 1200}, {1024, 768}, {1200, 1080},
                          {1000, 1000}, {1440, 800},  {1080, 1300}};
    for (const Size s : sizes) {
        Context context(s);
        ASSERT_NE(context.gl, nullptr);
        for (const double angle : kAngles) {
            const Drawn drawn = drawSquareThenGradient(context, angle);
            ASSERT_EQ(countUncovered(drawn.square), 0u) << s << " at " << angle << "°: the square did not cover";
            // Square or not, Mesa's software rasteriser rounds the colour
            // steps of each quad its own way in its 8-bit fast path.
            EXPECT_LE(largestDifference(drawn.gradient, drawn.square), 1) << s << " at " << angle << "°";
        }
    }
}

TEST(Gradient, CoversEveryPixelOfWideAndTallViewsAndKeepsTheSquaresColours)
{
    // 32:9, 21:9, portraits of 9:16, 5:8, 3:4, 3:5 and 1:3, a 4:1 strip and
    // a window squeezed to one row.
    const Size sizes[] = {{2560, 720}, {2520, 1080}, {1080, 1920}, {1200, 1920}, {768, 1024},
                          {600, 1000}, {640, 1920},  {2000, 500},  {1600, 1}};
    for (const Size s : sizes) {
        Context context(s);
        ASSERT_NE(context.gl, nullptr);
        for (const double angle : kAngles) {
            const Drawn drawn = drawSquareThenGradient(context, angle);
            const Pixels& square = drawn.square;
            const Pixels& now = drawn.gradient;
            EXPECT_EQ(countUncovered(now), 0u) << s << " at " << angle << "°";
            int changed = 0;
            for (size_t i = 0; i < square.size(); i += 3)
                if (!isUncovered(square, i))
                    for (size_t c = i; c < i + 3; ++c)
                        changed = std::max(changed, std::abs(square[c] - now[c]));
            EXPECT_LE(changed, 1) << s << " at " << angle << "°: pixels of the square changed";
            // A pixel of the one-row window spans 31 units, half the square.
            // Where quads meet, each may be a step off the other's rounding.
            if (s.height > 1) {
                EXPECT_LE(largestStep(now, s), 2) << s << " at " << angle << "°";
            }
        }
    }
}

std::int64_t nowMs = 0;
std::int64_t testCounter() { return nowMs; }
std::int64_t testFrequency() { return 1000; }
std::time_t fixedCalendar() { return 3; }

// Whole frames of the kaleidoscope: each corner pixel shows the backdrop,
// never the clear colour under it. The gradient is blue over red and green
// wherever it lies, and the clouds only whiten it; the clear colour shows
// red through them.
TEST(Gradient, EveryCornerOfAWholeFrameIsInsideTheBackdrop)
{
    setCalendarSource(fixedCalendar);
    const Size sizes[] = {{1280, 360}, {1260, 540}, {540, 960}, {400, 1200}};
    for (const Size s : sizes) {
        Context context(s);
        ASSERT_NE(context.gl, nullptr);
        resetClock();
        setClockSource({testCounter, testFrequency});
        nowMs = 0;
        for (const bool flyThrough : {true, false}) {
            isFlyThrough = flyThrough;
            auto ms = std::make_unique<MirrorSystem>(s.width, s.height);
            glClearColor(kUncovered[0], kUncovered[1], kUncovered[2], 1.0f);
            // The gradient turns 8° a second: 0°, 45°, 90°, 135°, 200°.
            for (const int at : {40, 5625, 11250, 16875, 25000}) {
                nowMs = at;
                ms->drawFrame(kDrawMirrored);
                const Pixels p = context.read();
                const size_t w = s.width, h = s.height;
                for (const size_t corner : {size_t{0}, w - 1, (h - 1) * w, h * w - 1}) {
                    const unsigned char* rgb = &p[corner * 3];
                    EXPECT_GT(rgb[2], rgb[0]) << s << " at " << at << " ms, corner pixel " << corner << ": "
                                              << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
                }
            }
        }
    }
    resetDisplayMode();
    resetClock();
    setCalendarSource(nullptr);
}

}  // namespace
