#include "on_test_display.h"
#include "program.h"
#include "test_window.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// A GL that cannot give a compatibility-profile context. Mesa's version
// override makes it hand out a core context for our request, as a core-only
// driver does, or makes the request fail outright.
struct NoCompatibilityGl {
    const char* environment;
    const char* missing;  // what the line on stderr names
};

void PrintTo(const NoCompatibilityGl& gl, std::ostream* out)
{
    *out << gl.environment;
}

class UnusableGl : public OnTestDisplayWithParam<NoCompatibilityGl> {};

// GL asked for by name: the designed error, and the way out named.
TEST_P(UnusableGl, ShowsTheErrorBoxNamesWhatIsMissingAndExitsWithZero)
{
    Program program({GetParam().environment}, {"--renderer", "gl"});
    // SDL's message box: a window titled with the caption, modal until OK.
    const Window box = screen.waitForWindow("Error", 20.0);
    ASSERT_NE(box, 0u) << program.errorOutput();
    pauseFor(0.5);
    EXPECT_TRUE(program.isRunning()) << "the box must wait for the user";
    EXPECT_EQ(screen.waitForWindow("Tamberlo", 0.1), 0u) << "a window without a usable GL was shown";
    const std::string errors = program.errorOutput();
    EXPECT_NE(errors.find(std::string("tamberlo: ") + GetParam().missing), std::string::npos) << errors;
    EXPECT_NE(errors.find("Error: Error Creating OpenGL Window"), std::string::npos) << errors;
    EXPECT_NE(errors.find("tamberlo: without OpenGL, --renderer cpu draws the kaleidoscope"), std::string::npos)
        << errors;

    screen.key(box, "Return");
    int code = -1;
    ASSERT_TRUE(program.waitForExit(20.0, &code)) << "still running after the box was dismissed";
    EXPECT_EQ(code, 0) << program.errorOutput();
    EXPECT_TRUE(screen.waitForWindowGone(box, 2.0));
}

// Auto, where no GL the designed passes accept can be had, draws on the CPU.
TEST_P(UnusableGl, AutoDrawsOnTheCpuInstead)
{
    Program program({GetParam().environment});
    const Window window = screen.waitForWindow("Tamberlo", 20.0);
    ASSERT_NE(window, 0u) << program.errorOutput();
    EXPECT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(screen, screen.geometry(window)); }))
        << program.errorOutput();
    EXPECT_EQ(screen.waitForWindow("Error", 0.1), 0u) << program.errorOutput();
    screen.key(window, "Escape");
    int code = -1;
    ASSERT_TRUE(program.waitForExit(20.0, &code));
    EXPECT_EQ(code, 0) << program.errorOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Mesa, UnusableGl,
    ::testing::Values(
        // A GL older than profiles is no fault: it runs the designed passes
        // (the renderer's end-to-end test).
        NoCompatibilityGl{"MESA_GL_VERSION_OVERRIDE=3.3FC",
                          "the OpenGL context is core-only; a compatibility profile is needed"}),
    [](const ::testing::TestParamInfo<NoCompatibilityGl>&) { return std::string("CoreOnly"); });

// A display number with no server behind it.
std::string deadDisplay()
{
    for (int number = 600; number < 700; ++number) {
        if (!fileExists("/tmp/.X11-unix/X" + std::to_string(number)))
            return "DISPLAY=:" + std::to_string(number);
    }
    return "DISPLAY=:699";
}

class NoDisplay : public ::testing::TestWithParam<std::string> {};

TEST_P(NoDisplay, OneClearLineAndANonZeroExit)
{
    const std::string display = GetParam() == "dead" ? deadDisplay() : "DISPLAY=";
    Program program({display, "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
    int code = 0;
    ASSERT_TRUE(program.waitForExit(10.0, &code)) << "hung without a display";
    EXPECT_NE(code, 0);
    const std::vector<std::string> lines = linesOf(program.errorOutput());
    ASSERT_EQ(lines.size(), 1u) << program.errorOutput();
    EXPECT_EQ(lines[0].rfind("tamberlo: no display to open a window on: ", 0), 0u) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Start, NoDisplay, ::testing::Values("unset", "dead"));

}  // namespace
