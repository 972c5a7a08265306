/*
 * Checks the overlay's text drawing, from font size and character code conversion up to pixels and
 * GL state. The first tests are plain arithmetic and need no GL; the rest build an OverlayFont,
 * whose glyphs are display lists, and follow the raster position those lists move along. Where
 * text is placed in overlay units, pushOverlayProjection must come before it and
 * popOverlayProjection after it. Several tests plant odd GL state first and look for it
 * afterwards.
 */
#include "app/overlay_font.h"
#include "app/overlay_text.h"
#include "text/overlay_face.h"

#include "support/gl_fixture.h"

#include <GL/gl.h>

#include <cstring>
#include <string>

namespace {

TEST(OverlayFontSize, PixelHeightRoundsLikeMulDiv)
{
    // Points times DPI over 72, to the nearest whole number: 12 x 96 / 72 = 16.
    EXPECT_EQ(fontPixelHeight(12, 96), 16);
    EXPECT_EQ(fontPixelHeight(12, 72), 12);
    EXPECT_EQ(fontPixelHeight(12, 120), 20);
    EXPECT_EQ(fontPixelHeight(12, 100), 17);  // 16.67 rounds up
}

TEST(OverlayFontSize, Windows1252HighCodes)
{
    // Windows-1252 matches Unicode outside 0x80 to 0x9F, so 0x41 and 0xE9 map to themselves.
    // Inside that range codes need a table, and 0x81, which has no character, gives 0.
    EXPECT_EQ(windows1252ToUnicode(0x41), 0x41u);
    EXPECT_EQ(windows1252ToUnicode(0x80), 0x20ACu);
    EXPECT_EQ(windows1252ToUnicode(0x81), 0u);
    EXPECT_EQ(windows1252ToUnicode(0x9F), 0x178u);
    EXPECT_EQ(windows1252ToUnicode(0xE9), 0xE9u);
}

class OverlayTest : public GLTest {
protected:
    void SetUp() override
    {
        // The base class's set-up goes first, because glViewport needs a current GL context.
        GLTest::SetUp();
        glViewport(0, 0, kWidth, kHeight);
    }

    float rasterX()
    {
        GLfloat position[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        return position[0];
    }
};

TEST_F(OverlayTest, EachGlyphListDrawsAtTheRasterPositionAndAdvances)
{
    OverlayFont font("Comic Sans MS", 12, 400);
    ASSERT_NE(font.listBase, 0u);
    // Lists start at code 32, so a character's list is the base plus its code less 32: 'W' is 87,
    // hence base + 55.
    for (unsigned code = 32; code < 256; ++code)
        EXPECT_TRUE(glIsList(font.listBase + code - 32)) << code;
    pushOverlayProjection();
    glRasterPos2f(10.0f, 100.0f);
    const float start = rasterX();
    glCallList(font.listBase + 'W' - 32);
    const float afterW = rasterX();
    glCallList(font.listBase + '.' - 32);
    const float afterDot = rasterX();
    popOverlayProjection();
    EXPECT_GT(afterW - start, 4.0f);
    EXPECT_GT(afterDot, afterW);
    EXPECT_LT(afterDot - afterW, afterW - start) << "a period is narrower than a W";
}

TEST_F(OverlayTest, TextIsDrawnInTheOverlayColourLeavingTheListBase)
{
    OverlayFont font("Comic Sans MS", 12, 400);
    glListBase(7);
    glColor3f(1.0f, 1.0f, 1.0f);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    pushOverlayProjection();
    // A writable array, since drawString cuts the text into lines in place.
    char text[] = "MMMM\n\nMM";
    drawString(&font, 0.0f, 200.0f, text);
    popOverlayProjection();
    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(base, 7);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.5f);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
    // Characters other than the newlines stay as they were.
    EXPECT_EQ(std::string(text, 4), "MMMM");
    EXPECT_EQ(text[4], '\0') << "each newline is overwritten as its line is taken";
    EXPECT_EQ(text[5], '\0');
    // Some pixels are lit in the text colour.
    std::string pixels(kWidth * kHeight * 3, '\0');
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    // Picks out the overlay colour: blue 0.75 reads back as about 191 and red 0.5 as about 128, on
    // either side of 150.
    for (size_t i = 0; i < pixels.size(); i += 3)
        lit += static_cast<unsigned char>(pixels[i + 2]) > 150 && static_cast<unsigned char>(pixels[i]) < 150;
    EXPECT_GT(lit, 20);
    // The third line starts 20 overlay units below the first: y 220 of 480.
    GLfloat position[4];
    // The raster position is kept in window coordinates, so it still holds after the projection
    // has been popped. The empty line in the middle takes its 10 units too.
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    EXPECT_NEAR(position[1], kHeight * (1.0 - 220.0 / 480.0), 0.01);
    EXPECT_GT(position[0], 8.0f) << "two glyphs of the last line advanced it";
}

TEST_F(OverlayTest, EmptyTextTouchesNoState)
{
    OverlayFont font("Comic Sans MS", 12, 400);
    glListBase(3);
    glColor3f(0.25f, 0.5f, 1.0f);
    char empty[] = "";
    // Empty and null text must both return before the colour or the list base is set.
    drawString(&font, 0.0f, 0.0f, empty);
    drawString(&font, 0.0f, 0.0f, nullptr);
    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(base, 3);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
}

TEST_F(OverlayTest, TooLongATextIsCutAtTheBuffer)
{
    OverlayFont font("Comic Sans MS", 12, 400);
    // Longer than the buffer, so the cut falls within the x's and the 42 never gets in; one byte
    // is left for the terminating zero.
    const std::string longText(2000, 'x');
    pushOverlayProjection();
    drawText(&font, 0.0f, 20.0f, "%s%d", longText.c_str(), 42);
    popOverlayProjection();
    EXPECT_EQ(std::strlen(gTextBuffer), static_cast<size_t>(kTextBufferSize - 1));
}

TEST_F(OverlayTest, ProjectionBracketLeavesBothMatricesAsTheyWere)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Neither matrix is left as the identity, so a bracket that merely reset them on leaving would
    // fail.
    glScalef(2.0f, 2.0f, 2.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    GLfloat projectionBefore[16], modelviewBefore[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewBefore);
    pushOverlayProjection();
    GLfloat overlay[16];
    glGetFloatv(GL_PROJECTION_MATRIX, overlay);
    // In GL's column order, elements 0 and 5 are the x and y scales. They map 640 by 480 units
    // onto the clip range of width 2, and the minus sign makes y grow downwards.
    EXPECT_FLOAT_EQ(overlay[0], 2.0f / 640.0f);
    EXPECT_FLOAT_EQ(overlay[5], -2.0f / 480.0f);
    popOverlayProjection();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat projectionAfter[16], modelviewAfter[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAfter);
    EXPECT_EQ(std::memcmp(projectionBefore, projectionAfter, sizeof projectionAfter), 0);
    EXPECT_EQ(std::memcmp(modelviewBefore, modelviewAfter, sizeof modelviewAfter), 0);
}

}  // namespace
