#include "program.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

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

class OverlayFontEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display; scripts/test.sh provides one";
        ASSERT_TRUE(screen.isOpen());
    }

    // Starts the program, shows the overlay with T and counts its pixels;
    // ends the run with Esc and expects a clean exit.
    long overlayPixelsShown(Program& program, long* before)
    {
        const Window window = screen.waitForWindow("Tamberlo", 20.0);
        EXPECT_NE(window, 0u) << program.errorOutput();
        if (window == 0)
            return -1;
        pauseFor(1.0);
        *before = overlayPixels(screen);
        screen.key(window, "t");
        pauseFor(1.0);
        const long shown = overlayPixels(screen);
        EXPECT_TRUE(program.isRunning()) << program.errorOutput();
        screen.key(window, "Escape");
        int code = -1;
        EXPECT_TRUE(program.waitForExit(20.0, &code));
        EXPECT_EQ(code, 0) << program.errorOutput();
        return shown;
    }

    X11Screen screen;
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

}  // namespace
