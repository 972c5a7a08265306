// The --fps readout: what it says, where it stands, and what drawing it
// touches.
#include "app/frame_clock.h"
#include "text/frame_rate_readout.h"
#include "app/overlay_font.h"
#include "app/overlay_text.h"
#include "mirror/mirror_state.h"
#include "support/gl_fixture.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The expected place is half the font's pixel height from the left and bottom edges: for height
// 800 and font height 16, x is 8 and y is 800 - 8 = 792, with y counted from the top.
struct PlaceCase {
    int width, height, fontPixelHeight;
    int x, y;
};

TEST(FrameRateReadout, BottomLeftHalfALineInFromBothEdges)
{
    const PlaceCase cases[] = {
        {1280, 800, 16, 8, 792},  // 12 points at 96 DPI
        {640, 480, 20, 10, 470},  // at 120 DPI
        {300, 200, 16, 8, 192},   // a settings preview
    };
    for (const PlaceCase& c : cases) {
        MirrorState s;
        s.viewWidth = c.width;
        s.viewHeight = c.height;
        const FrameRateReadout readout = frameRateReadout(s, c.fontPixelHeight);
        EXPECT_EQ(readout.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(readout.y, c.y) << c.width << "x" << c.height;
    }
}

// At a frequency of 1000 one count is one millisecond, so the tests can set times directly.
std::int64_t nowMs = 0;
std::int64_t steppedCounter() { return nowMs; }
std::int64_t steppedFrequency() { return 1000; }

TEST(FrameRateReadout, SaysNothingUntilTheClockHasMeasuredThenItsLastSecond)
{
    resetClock();
    setClockSource({steppedCounter, steppedFrequency});
    nowMs = 0;
    MirrorState s;
    s.viewHeight = 100;
    startClock(s);
    // 30 frames a second for the first second, 20 for the next.
    for (int f = 1; f < 30; ++f) {
        // Whole-number division, so the last of these 29 frames falls at 29 x 1000 / 30 = 966 ms,
        // short of the first measurement.
        nowMs = f * 1000 / 30;
        updateClock(s);
        EXPECT_STREQ(frameRateReadout(s, 16).text, "") << "at " << nowMs << " ms, before any measurement";
    }
    nowMs = 1000;
    updateClock(s);
    EXPECT_STREQ(frameRateReadout(s, 16).text, "FPS: 29.0");  // the measuring frame is not counted
    for (int f = 1; f <= 20; ++f) {
        nowMs = 1000 + f * 50;
        updateClock(s);
    }
    // The frames are 50 ms apart and the twentieth lands on 2000 ms, where it measures the second,
    // so 19 are counted.
    EXPECT_STREQ(frameRateReadout(s, 16).text, "FPS: 19.0");
    // There is no fixture here to do this; the clock must not keep a counter that later tests
    // don't move.
    resetClock();
}

class ReadoutDrawing : public GLTest {};

using Pixels = std::vector<unsigned char>;

Pixels readPixels(int width, int height)
{
    Pixels pixels(static_cast<size_t>(width) * height * 3);
    // With the default alignment of 4, GL pads rows whose width times 3 is not a multiple of 4,
    // and would then write past the tightly sized vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST_F(ReadoutDrawing, WhiteOverABlackShadowInsideItsLineAndNothingElse)
{
    OverlayFont font("Comic Sans MS", 12, 400);
    ASSERT_GT(font.pixelHeight, 0);
    glViewport(0, 0, kWidth, kHeight);
    // A background that is neither white nor black, so that the white and black pixels counted
    // below can come only from the text.
    glClearColor(0.2f, 0.3f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const Pixels before = readPixels(kWidth, kHeight);
    // Unusual values for the list base and the colour, so that the checks at the end can tell
    // restored state from defaults.
    glListBase(5);
    glColor3f(0.25f, 0.5f, 0.75f);
    GLfloat projectionBefore[16];
    glMatrixMode(GL_PROJECTION);
    glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
    glMatrixMode(GL_MODELVIEW);

    MirrorState s;
    s.viewWidth = kWidth;
    s.viewHeight = kHeight;
    // Filled in by hand, with no clock running; without this flag the readout would be empty.
    s.isRateMeasured = true;
    s.fps = 24.0f;
    const FrameRateReadout readout = frameRateReadout(s, font.pixelHeight);
    drawPixelText(&font, readout.x, readout.y, readout.text, kWidth, kHeight);
    const Pixels after = readPixels(kWidth, kHeight);

    int white = 0, black = 0, strays = 0;
    for (int row = 0; row < kHeight; ++row) {
        // glReadPixels puts the bottom row first, while the readout's y counts from the top.
        const int y = kHeight - 1 - row;  // from the top
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = (static_cast<size_t>(row) * kWidth + x) * 3;
            const bool changed = std::memcmp(&before[i], &after[i], 3) != 0;
            // The box allowed for the text is eight font heights wide, and reaches from one font
            // height above the baseline to one row below it.
            const bool inLine = x >= readout.x && x < readout.x + 8 * font.pixelHeight &&
                                y > readout.y - font.pixelHeight && y <= readout.y + 1;
            if (changed && !inLine)
                ++strays;
            white += after[i] == 255 && after[i + 1] == 255 && after[i + 2] == 255;
            black += after[i] == 0 && after[i + 1] == 0 && after[i + 2] == 0;
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(black, 20) << "no shadow";
    EXPECT_EQ(strays, 0) << "drawn outside its line at the bottom left";

    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(base, 5);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat projectionAfter[16];
    glMatrixMode(GL_PROJECTION);
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    glMatrixMode(GL_MODELVIEW);
    // Compared byte for byte: the projection has to be put back exactly, not just closely.
    EXPECT_EQ(std::memcmp(projectionBefore, projectionAfter, sizeof projectionAfter), 0);
}

}  // namespace
