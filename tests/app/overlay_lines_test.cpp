// The information overlay as it lands on screen, pixel for pixel, against
// FreeType's own bitmaps of the four lines a known state must print: their
// wording, their places in the 640 x 480 overlay space, and the glyphs the
// right way up at the right offsets from the pen.
#include "platform/sdl/font_match.h"
#include "app/overlay_font.h"
#include "app/render_frame.h"
#include "app/user_pictures.h"
#include "mirror/mirror_system.h"
#include "platform/offscreen_gl.h"
#include "platform/window.h"
#include "picture_fixtures.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// One and a half times the overlay space, so that places are scaled too.
constexpr int kWidth = 960;
constexpr int kHeight = 720;

using Mask = std::vector<bool>;  // bottom row first, as GL reads

struct Line {
    float y;  // overlay units from the top
    std::string text;
};

class OverlayLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        gl = createOffscreenGL(kWidth, kHeight);
        ASSERT_NE(gl, nullptr);
        // The file the overlay's font is made from; which file that is, is
        // the font match's business.
        FontFile file;
        ASSERT_TRUE(matchFontFile("Comic Sans MS", 12, 400, file)) << "no font at all";
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        ASSERT_EQ(FT_New_Face(library, file.path.c_str(), file.index, &face), 0) << file.path;
        // 12 points at the screen's vertical resolution, rounded as MulDiv does.
        const int pixels = (12 * platformVerticalDpi() + 36) / 72;
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, pixels), 0);
        ms = std::make_unique<MirrorSystem>(kWidth, kHeight);
        font = std::make_unique<OverlayFont>("Comic Sans MS", 12, 400);
    }

    void TearDown() override
    {
        font.reset();
        ms.reset();
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
        destroyOffscreenGL(gl);
    }

    // The overlay alone on black, as the pixels it lit.
    Mask drawn()
    {
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CLIP_PLANE0);
        glDisable(GL_CLIP_PLANE1);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawInfoOverlay(font.get(), *ms);
        std::vector<unsigned char> rgb(kWidth * kHeight * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        Mask mask(kWidth * kHeight);
        for (int p = 0; p < kWidth * kHeight; ++p)
            mask[p] = rgb[p * 3] + rgb[p * 3 + 1] + rgb[p * 3 + 2] > 0;
        return mask;
    }

    // Where GL puts an overlay-space raster position in the window.
    void windowPosition(float x, float y, float* wx, float* wy)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 640.0, 480.0, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRasterPos2f(x, y);
        GLfloat position[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        *wx = position[0];
        *wy = position[1];
    }

    // The lines as FreeType renders them, each glyph's bitmap placed at the
    // pen by its left and top bearings, the pen moving on by the advance.
    Mask expected(const std::vector<Line>& lines)
    {
        Mask mask(kWidth * kHeight);
        for (const Line& line : lines) {
            float penX = 0.0f, penY = 0.0f;
            windowPosition(50.0f, line.y, &penX, &penY);
            for (const char c : line.text) {
                EXPECT_EQ(FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO),
                          0);
                const FT_GlyphSlot g = face->glyph;
                const int left = static_cast<int>(std::floor(penX + static_cast<float>(g->bitmap_left)));
                for (unsigned r = 0; r < g->bitmap.rows; ++r) {
                    // Row 0 is the glyph's top, bitmap_top above the baseline.
                    const int y = static_cast<int>(std::floor(penY)) + g->bitmap_top - 1 - static_cast<int>(r);
                    for (unsigned i = 0; i < g->bitmap.width; ++i) {
                        const unsigned char byte = g->bitmap.buffer[r * g->bitmap.pitch + i / 8];
                        const int x = left + static_cast<int>(i);
                        if ((byte & (0x80 >> (i % 8))) != 0 && x >= 0 && x < kWidth && y >= 0 && y < kHeight)
                            mask[y * kWidth + x] = true;
                    }
                }
                penX += static_cast<float>(g->advance.x) / 64.0f;
            }
        }
        return mask;
    }

    OffscreenGL* gl = nullptr;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::unique_ptr<MirrorSystem> ms;
    std::unique_ptr<OverlayFont> font;
};

TEST_F(OverlayLines, FourLinesInPlaceUprightAndWordedAsTheStateSays)
{
    const struct {
        float angle;
        std::vector<Line> lines;
    } cases[] = {
        {15.0f,
         {{80.0f, "nbrReflections 24.00"}, {100.0f, "ms->nbrRef 24"}, {120.0f, "ms->angle 15.00"},
          {140.0f, "ms->isPartial 0"}}},
        {50.0f,
         {{80.0f, "nbrReflections  7.20"}, {100.0f, "ms->nbrRef 8"}, {120.0f, "ms->angle 50.00"},
          {140.0f, "ms->isPartial 1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        ms->setAngle(c.angle);
        const Mask shown = drawn();
        const Mask wanted = expected(c.lines);
        int lit = 0, wrong = 0;
        for (size_t p = 0; p < shown.size(); ++p) {
            lit += wanted[p];
            wrong += shown[p] != wanted[p];
        }
        ASSERT_GT(lit, 300) << "the lines hold hardly a glyph";
        EXPECT_EQ(wrong, 0) << "pixels that differ from FreeType's bitmaps of the lines, of " << lit << " lit";
    }
}

TEST_F(OverlayLines, AFifthLineNamesTheUsersPictureWhileOneShows)
{
    // A user's picture with a name beyond ASCII.
    char folder[] = "/tmp/tamberlo-overlay-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string photo = std::string(folder) + "/holiday in Gr\xc3\xa8" "ce.jpg";
    ASSERT_TRUE(writeBytes(photo, jpegOf(onePicture(400, 300, {90, 160, 220}))));
    ms->setAngle(15.0f);
    const std::vector<Line> designed = {{80.0f, "nbrReflections 24.00"}, {100.0f, "ms->nbrRef 24"},
                                        {120.0f, "ms->angle 15.00"}, {140.0f, "ms->isPartial 0"}};
    std::vector<Line> withPicture = designed;
    // The overlay's glyphs are ASCII's: the name's other bytes show as '?'.
    withPicture.push_back({160.0f, "picture holiday in Gr??ce.jpg"});
    gUserPictures = startUserPictures(photo, 60, 1, false);
    EXPECT_EQ(drawn(), expected(designed)) << "a fifth line before any picture shows";
    for (int k = 0; k < 20 && shownPictureName(*gUserPictures) == nullptr; ++k) {
        ASSERT_TRUE(settleUserPictures(*gUserPictures, 60.0));
        stepUserPictures(*gUserPictures, *ms, nullptr);
    }
    ASSERT_NE(shownPictureName(*gUserPictures), nullptr);
    const Mask shown = drawn(), wanted = expected(withPicture);
    int wrong = 0;
    for (size_t p = 0; p < shown.size(); ++p)
        wrong += shown[p] != wanted[p];
    EXPECT_EQ(wrong, 0) << "pixels that differ from FreeType's bitmaps of the five lines";
    stopUserPictures(gUserPictures);
    gUserPictures = nullptr;
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

}  // namespace
