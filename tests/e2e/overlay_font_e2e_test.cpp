#include "frame_watch.h"
#include "on_test_display.h"
#include "program.h"
#include "support/font_choice.h"
#include "waiting.h"
#include "x11_screen.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Pixels in the overlay's corner of the full-screen view that have the
// overlay text's colour (0.5, 0.5, 0.75).
long overlayPixels(X11Screen& screen)
{
    int width = 0, height = 0;
    const std::vector<unsigned char> shot = screen.screenshot(&width, &height);
    long found = 0;
    // Overlay space is 640 x 480 over the whole view; the lines start at
    // x 50 with baselines from y 80 to 140.
    for (int y = height * 55 / 480; y < height * 150 / 480; ++y) {
        for (int x = width * 40 / 640; x < width * 400 / 640; ++x) {
            const unsigned char* p = &shot[(static_cast<size_t>(y) * width + x) * 3];
            if (std::abs(p[0] - 128) <= 2 && std::abs(p[1] - 128) <= 2 && std::abs(p[2] - 191) <= 2)
                ++found;
        }
    }
    return found;
}

int linesMentioning(const std::string& text, const std::string& word)
{
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
        count += line.find(word) != std::string::npos ? 1 : 0;
    return count;
}

class OverlayFontEndToEnd : public OnTestDisplay {
protected:
    // Starts the program, shows the overlay with T and counts its pixels;
    // ends the run with Esc and expects a clean exit.
    long overlayPixelsShown(Program& program, long* before)
    {
        const Window window = screen.waitForWindow("Tamberlo", 20.0);
        EXPECT_NE(window, 0u) << program.errorOutput();
        if (window == 0)
            return -1;
        EXPECT_TRUE(waitForFrames(window, 3, 20.0)) << "no frames drawn";
        *before = overlayPixels(screen);
        screen.key(window, "t");
        // T is in the program's queue once xdotool is done: the frame under
        // way may have begun before it, those after it show it.
        EXPECT_TRUE(waitForFrames(window, 3, 20.0)) << "no frames drawn after T";
        const long shown = overlayPixels(screen);
        EXPECT_TRUE(program.isRunning()) << program.errorOutput();
        screen.key(window, "Escape");
        int code = -1;
        EXPECT_TRUE(program.waitForExit(20.0, &code));
        EXPECT_EQ(code, 0) << program.errorOutput();
        return shown;
    }
};

TEST_F(OverlayFontEndToEnd, WithTheSystemFontsTheOverlayShowsText)
{
    Program program;
    long before = 0;
    const long shown = overlayPixelsShown(program, &before);
    std::printf("overlay-coloured pixels: %ld before T, %ld after\n", before, shown);
    EXPECT_GT(shown, before + 200) << "the four overlay lines do not show";
    EXPECT_EQ(linesMentioning(program.errorOutput(), "font"), 0) << program.errorOutput();
}

TEST_F(OverlayFontEndToEnd, WithoutAnyFontTheProgramRunsTheOverlayIsEmptyAndOneLineSaysWhy)
{
    // A fontconfig configuration that knows no font directory at all.
    char pattern[] = "/tmp/tamberlo-nofont-XXXXXX";
    const std::string directory = mkdtemp(pattern);
    const std::string config = directory + "/fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                          << "<fontconfig><cachedir>" << directory << "/cache</cachedir></fontconfig>\n";
    long before = 0, shown = 0;
    std::string errors;
    {
        Program program({"FONTCONFIG_FILE=" + config});
        shown = overlayPixelsShown(program, &before);
        errors = program.errorOutput();
    }
    std::printf("overlay-coloured pixels without fonts: %ld before T, %ld after\n", before, shown);
    EXPECT_LE(shown, before + 5) << "text drawn without a font";
    EXPECT_EQ(linesMentioning(errors, "font"), 1) << errors;
    EXPECT_NE(errors.find("no font found for the overlay"), std::string::npos) << errors;
    std::system(("rm -rf '" + directory + "'").c_str());
}

// The file of Comic Neue at regular weight, upright, found by fontconfig
// under its plain name.
std::string comicNeueRegular()
{
    return fontconfigChoice("Comic Neue:weight=regular:slant=roman");
}

// A word set in the font at a pixel size: rows from the top of the tallest
// glyph to the bottom of the lowest, columns from the first glyph's ink to
// the last one's, and the pen's advance over the word and over a space.
struct Ink {
    int height = 0;
    int width = 0;
    int advance = 0;
    int space = 0;
};

Ink inkOf(const std::string& fontFile, int pixelSize, const char* word)
{
    Ink ink;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return ink;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, pixelSize) == 0) {
        int top = INT_MIN, bottom = INT_MAX, left = INT_MAX, right = INT_MIN;
        double pen = 0.0;
        for (const char* c = word; *c != '\0'; ++c) {
            if (FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
                continue;
            const FT_GlyphSlot g = face->glyph;
            top = std::max(top, g->bitmap_top);
            bottom = std::min(bottom, g->bitmap_top - static_cast<int>(g->bitmap.rows));
            left = std::min(left, static_cast<int>(pen) + g->bitmap_left);
            right = std::max(right, static_cast<int>(pen) + g->bitmap_left + static_cast<int>(g->bitmap.width));
            pen += g->advance.x / 64.0;
        }
        ink.height = top - bottom;
        ink.width = right - left;
        ink.advance = static_cast<int>(pen);
        if (FT_Load_Char(face, ' ', FT_LOAD_DEFAULT) == 0)
            ink.space = static_cast<int>(face->glyph->advance.x / 64);
    }
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ink;
}

// The overlay's first word on the screen: the band of rows round its
// baseline that hold text-coloured pixels, and the columns they span up to
// the middle of the space after the word as the font would set it.
Ink shownInk(X11Screen& screen, const Ink& expected)
{
    int width = 0, height = 0;
    const std::vector<unsigned char> shot = screen.screenshot(&width, &height);
    // The first line starts at (50, 80) of the 640 x 480 overlay space.
    const int start = width * 50 / 640;
    const int left = start - 3, right = start + expected.advance + expected.space / 2;
    const int baseline = height * 80 / 480;
    const auto isText = [&](int x, int y) {
        const unsigned char* p = &shot[(static_cast<size_t>(y) * width + x) * 3];
        return std::abs(p[0] - 128) <= 1 && std::abs(p[1] - 128) <= 1 && std::abs(p[2] - 191) <= 1;
    };
    std::vector<int> rows(height, 0);
    for (int y = std::max(0, baseline - 60); y < std::min(height, baseline + 10); ++y)
        for (int x = left; x < right; ++x)
            rows[y] += isText(x, y);
    Ink shown;
    const int fullest = static_cast<int>(std::max_element(rows.begin(), rows.end()) - rows.begin());
    if (rows[fullest] == 0)
        return shown;
    int top = fullest, bottom = fullest;
    while (top > 0 && rows[top - 1] > 0)
        --top;
    while (bottom + 1 < height && rows[bottom + 1] > 0)
        ++bottom;
    int first = INT_MAX, last = INT_MIN;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x < right; ++x)
            if (isText(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    shown.height = bottom - top + 1;
    shown.width = last - first + 1;
    return shown;
}

// X resources of the display, as xrdb sets them; put back as they were.
class Resources {
public:
    Resources() : saved_(output("xrdb -query")) {}
    ~Resources()
    {
        if (saved_.empty())
            run("xrdb -remove");
        else
            load(saved_);
    }
    bool load(const std::string& text)
    {
        FILE* pipe = popen("xrdb -nocpp -load -", "w");
        if (pipe == nullptr)
            return false;
        std::fputs(text.c_str(), pipe);
        return pclose(pipe) == 0;
    }
    static bool run(const char* command) { return std::system(command) == 0; }

private:
    static std::string output(const char* command)
    {
        std::string text;
        if (FILE* pipe = popen(command, "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
                text += buffer;
            pclose(pipe);
        }
        return text;
    }
    std::string saved_;
};

TEST_F(OverlayFontEndToEnd, GlyphsAreAsLargeAsTwelvePointsAtTheLogicalDpi)
{
    const std::string font = comicNeueRegular();
    ASSERT_NE(font.find("ComicNeue-Regular"), std::string::npos) << font;
    // Xvfb's physical resolution is 100 DPI, which SDL reports when it reads
    // the screen without RandR; only the resource may count.
    const struct {
        const char* resources;
        int pixelSize;
    } cases[] = {{"", 16}, {"Xft.dpi: 144", 24}, {"Xft.antialias: 1\nXft.dpi: 120.4", 20}};
    Resources resources;
    for (const auto& c : cases) {
        if (c.resources[0] == '\0')
            ASSERT_TRUE(Resources::run("xrdb -remove"));
        else
            ASSERT_TRUE(resources.load(c.resources));
        const Ink expected = inkOf(font, c.pixelSize, "nbrReflections");
        ASSERT_GT(expected.height, 0);
        for (const int other : {c.pixelSize - 1, c.pixelSize + 1}) {
            const Ink near = inkOf(font, other, "nbrReflections");
            ASSERT_TRUE(near.height != expected.height || std::abs(near.width - expected.width) > 2)
                << "a pixel size of " << other << " would not be told from " << c.pixelSize;
        }
        Program program({"SDL_VIDEO_X11_XRANDR=0"});
        const Window window = screen.waitForWindow("Tamberlo", 20.0);
        ASSERT_NE(window, 0u) << program.errorOutput();
        ASSERT_TRUE(waitForFrames(window, 3, 20.0)) << "no frames drawn";
        screen.key(window, "t");
        // T is in the program's queue once xdotool is done: the frame under
        // way may have begun before it, those after it show it.
        FrameWatch frames(window);
        ASSERT_TRUE(frames.waitForFrames(3, 20.0)) << "no frames drawn after T";
        // Stray pixels of the scene in the text's colour can only enlarge
        // what is measured; the least of a few looks, frames apart, is the
        // text's own.
        Ink shown{INT_MAX, INT_MAX};
        for (int look = 0; look < 4; ++look, frames.waitForFrames(frames.frames() + 3, 20.0)) {
            const Ink now = shownInk(screen, expected);
            shown.height = std::min(shown.height, now.height);
            shown.width = std::min(shown.width, now.width);
        }
        std::printf("resources [%s]: \"nbrReflections\" %d x %d pixels on screen, %d x %d in the font at %d px\n",
                    c.resources, shown.width, shown.height, expected.width, expected.height, c.pixelSize);
        EXPECT_EQ(shown.height, expected.height) << c.resources;
        EXPECT_NEAR(shown.width, expected.width, 1) << c.resources;
        screen.key(window, "Escape");
        int code = -1;
        EXPECT_TRUE(program.waitForExit(20.0, &code));
        EXPECT_EQ(code, 0) << program.errorOutput();
    }
}

}  // namespace
