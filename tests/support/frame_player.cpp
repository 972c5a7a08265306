#include "support/frame_player.h"

#include "app/frame_clock.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Counts milliseconds, to agree with the frequency of 1000 ticks a second below.
std::int64_t nowMs = 0;
std::int64_t steppedCounter() { return nowMs; }
std::int64_t steppedFrequency() { return 1000; }
std::time_t fixedCalendar() { return 77; }

constexpr int kTolerance = 4;

}  // namespace

std::unique_ptr<MirrorSystem> playTo(const Moment& moment, int width, int height, bool drawsWithGl)
{
    resetClock();
    resetDisplayMode();
    setClockSource({steppedCounter, steppedFrequency});
    setCalendarSource(fixedCalendar);
    nowMs = 0;
    isFlyThrough = moment.isFlyThrough;
    isAutoSwitch = false;
    auto ms = std::make_unique<MirrorSystem>(width, height, drawsWithGl);
    ms->isMirrorOff = moment.isMirrorOff;
    const int frames = static_cast<int>(moment.seconds * 24.0);
    // The event starts this many frames before the end: half of a one-second
    // fade, half of a two-second glide. The fade-in starts on the 25th frame
    // of the switch, when more than a second of fading out has passed.
    const int fadeFrames = moment.isFadingIn ? 24 + 1 + 12 : 12;
    const int eventFrames = moment.isFading ? fadeFrames : moment.isGliding ? 24 : 0;
    for (int frame = 1; frame <= frames; ++frame) {
        nowMs = frame * 1000 / 24;
        if (moment.heldAngle > 0.0f && !(moment.isGliding && frame > frames - eventFrames)) {
            ms->isAnimating = false;
            ms->nextAngle = moment.heldAngle;
        }
        if (frame == frames - eventFrames + 1) {
            if (moment.isFading)
                ms->scene->startModeSwitch();
            if (moment.isGliding)
                ms->animateToReflections(10);
        }
        ms->advanceFrame(kDrawMirrored);
    }
    return ms;
}

void restorePlayerDefaults()
{
    resetClock();
    setCalendarSource(nullptr);
    resetDisplayMode();
}

Pixels readBackBuffer(int width, int height)
{
    Pixels pixels(static_cast<size_t>(width) * height * 3);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding. At the default alignment of 4 a row of 303 bytes would take
    // 304, and the read would run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Distance in pixels from the pixel centre (x, y) to the nearest edge
// between two copies. The copies' edges are the rays at 270 - a + k a
// degrees in the sprite frame, which is turned by -curTime degrees on
// screen; the screen maps directions isotropically, half its height to one
// unit.
static double seamDistance(double x, double y, int width, int height, const MirrorSystem& ms)
{
    const double px = x - width / 2.0, py = y - height / 2.0;
    const double a = ms.angle;
    double best = 1e9;
    auto ray = [&](double degrees) {
        const double r = degrees * M_PI / 180.0;
        const double dx = std::cos(r), dy = std::sin(r);
        const double along = px * dx + py * dy;
        // Beside the ray the cross product gives the perpendicular distance; behind its start the
        // nearest point is the centre itself.
        const double d = along > 0.0 ? std::abs(px * dy - py * dx) : std::hypot(px, py);
        best = std::min(best, d);
    };
    const double base = 270.0 - a - ms.curTime;
    // One ray more than nbrRef, to close the last wedge as well.
    for (int k = 0; k <= ms.nbrRef; ++k)
        ray(base + k * a);
    return best;
}

void drawUnmirrored(MirrorSystem& ms)
{
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, kEyeDistance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    ms.scene->drawBackdrop();
    ms.scene->drawSprites();
    ms.scene->endDraw();
}

int largestDifference(const Pixels& a, const Pixels& b)
{
    // Pictures of different sizes get 255, the most a channel can differ, so they cannot pass for
    // equal.
    int largest = a.size() == b.size() ? 0 : 255;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

Agreement compareFrames(const Pixels& reference, const Pixels& other, int width, int height,
                        const MirrorSystem& ms)
{
    // Both pictures must hold width * height * 3 bytes; the loops index them by the given size.
    Agreement result;
    long total = 0;
    int within = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = (static_cast<size_t>(y) * width + x) * 3;
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(reference[at + c] - other[at + c]);
                total += d;
                worst = std::max(worst, d);
            }
            if (worst <= kTolerance) {
                ++within;
                continue;
            }
            ++result.beyondTolerance;
            // Measured from the pixel's centre, hence the halves.
            const bool onSeam = ms.isMirrored && seamDistance(x + 0.5, y + 0.5, width, height, ms) <= 1.0;
            if (!onSeam)
                result.largestOffSeam = std::max(result.largestOffSeam, worst);
            // The count goes up for each pixel off the seams, but only the first leaves its
            // position.
            if (!onSeam && result.offSeam++ == 0) {
                result.firstOffSeamX = x;
                result.firstOffSeamY = y;
            }
        }
    const double pixels = static_cast<double>(width) * height;
    result.meanDifference = total / (pixels * 3.0);
    result.withinTolerance = within / pixels;
    return result;
}
