// The Windows programs where Windows gives no OpenGL pixel format: under
// Wine on an X server without GLX (XVFB_OPTIONS), the desktop program and
// the full-screen saver draw with the CPU renderer through GDI under auto,
// and GL asked for by name keeps its error box and names the way out.
#include "wine_test.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Last: its macros would spoil the test framework's names.
#include <X11/Xlib.h>

namespace {

class WithoutGl : public WineTest {
protected:
    void SetUp() override
    {
        WineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        int opcode = 0, event = 0, error = 0;
        const bool hasGlx = XQueryExtension(display, "GLX", &opcode, &event, &error) != 0;
        XCloseDisplay(display);
        ASSERT_FALSE(hasGlx) << "the test's X server has GLX: it must run with XVFB_OPTIONS=-extension GLX";
    }
};

struct ProgramCase {
    const char* name;
    const char* file;  // of the Windows build
    std::vector<std::string> arguments;
};

void PrintTo(const ProgramCase& c, std::ostream* out)
{
    *out << c.name;
}

class AutoWithoutGl : public WithoutGl, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(AutoWithoutGl, DrawsTheKaleidoscopeFullScreenThroughGdi)
{
    const ProgramCase c = GetParam();
    const std::string file = windowsBuildFile(c.file);
    ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing: scripts/windows.sh builds it";
    WineProgram program(*prefix, file, c.arguments);
    const Window window = screen.waitForWindow("Tamberlo", kWineStartSeconds);
    ASSERT_NE(window, 0u) << program.errorOutput();
    Pixels shot;
    EXPECT_TRUE(waitUntil(kFirstPictureSeconds, [&] {
        shot = screenPixels();
        return distinctColours(shot) > 200;
    })) << "no picture: " << distinctColours(shot) << " colours\n" << program.errorOutput();
    const bool moves = waitUntil(30.0, [&] { return screenPixels().rgb != shot.rgb; });
    EXPECT_TRUE(moves) << "the picture stands still";
    screen.key(window, c.arguments.empty() ? "Escape" : "space");
    int status = -1;
    ASSERT_TRUE(program.waitForExit(60.0, &status)) << "still running after the key";
    EXPECT_EQ(status, 0) << program.errorOutput();
}

INSTANTIATE_TEST_SUITE_P(Programs, AutoWithoutGl,
                         ::testing::Values(ProgramCase{"DesktopProgram", "tamberlo.exe", {}},
                                           ProgramCase{"FullScreenSaver", "Tamberlo.scr", {"/s"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WithoutGl, GlAskedForShowsTheDesignedBoxAndNamesTheCpuRendererOnStderr)
{
    WineProgram program(*prefix, windowsBuildFile("tamberlo.exe"), {"--renderer", "gl"});
    const Window box = screen.waitForWindow("Error", kWineStartSeconds);
    ASSERT_NE(box, 0u) << program.errorOutput();
    EXPECT_EQ(screen.waitForWindow("Tamberlo", 0.1), 0u) << "a window was shown";
    EXPECT_TRUE(waitUntil(10.0, [&] {
        return program.errorOutput().find("tamberlo: without OpenGL, --renderer cpu draws the kaleidoscope") !=
               std::string::npos;
    })) << program.errorOutput();
    screen.key(box, "Return");
    int status = -1;
    ASSERT_TRUE(program.waitForExit(60.0, &status)) << "still running after the box was dismissed";
    EXPECT_EQ(status, 0) << program.errorOutput();
}

}  // namespace
