// The real program's picture in each window F1 makes: the renderer auto
// picks on the tests' software GL (the CPU), GL asked for by name, also on
// a GL so old that it knows neither shaders nor profiles, and the CPU
// asked for by name.
#include "frame_watch.h"
#include "on_test_display.h"
#include "program.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

struct Look {
    double blue = 0.0;   // the gradient's and the clouds' blues
    double clear = 0.0;  // nothing drawn
};

// The client area on screen now.
Look lookAt(X11Screen& screen, Window window)
{
    int width = 0, height = 0;
    const std::vector<unsigned char> rgb = screen.screenshot(&width, &height);
    const WindowGeometry g = screen.geometry(window);
    Look look;
    long pixels = 0;
    for (int y = g.y; y < g.y + g.height && y < height; ++y)
        for (int x = g.x; x < g.x + g.width && x < width; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            ++pixels;
            look.blue += p[2] > p[0] + 30 && p[2] > p[1] + 30;
            look.clear += p[0] == 0 && p[1] == 0 && p[2] == 0;
        }
    if (pixels > 0) {
        look.blue /= pixels;
        look.clear /= pixels;
    }
    return look;
}

class RendererEndToEnd : public OnTestDisplay {
protected:
    // Starts, toggles twice with F1 and looks at every window's picture.
    void runThroughTwoToggles(Program& program)
    {
        Window window = screen.waitForWindow("Tamberlo", 20.0);
        ASSERT_NE(window, 0u) << program.errorOutput();
        for (int toggle = 0; toggle <= 2; ++toggle) {
            SCOPED_TRACE(toggle);
            if (toggle > 0) {
                window = screen.toggleFullScreen(window, 20.0);
                ASSERT_NE(window, 0u) << program.errorOutput();
            }
            // Each window starts a run of its own from the calendar's seed;
            // swept with tamberlo-render, all 256 have a blue share of at
            // least 0.35 in their first three seconds.
            ASSERT_TRUE(waitForFrames(window, 3, 20.0)) << "no frames drawn";
            const Look look = lookAt(screen, window);
            EXPECT_GT(look.blue, 0.3) << "no gradient and clouds: nothing drawn right";
            EXPECT_LT(look.clear, 0.02);
        }
        screen.key(window, "Escape");
        int code = -1;
        ASSERT_TRUE(program.waitForExit(20.0, &code));
        EXPECT_EQ(code, 0) << program.errorOutput();
    }
};

// The CPU renderer's drawing threads, by the name they go by.
int cpuDrawingThreads(pid_t pid)
{
    int found = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            std::ifstream comm(tasks + "/" + entry->d_name + "/comm");
            std::string name;
            found += std::getline(comm, name) && name == "tamberlo-cpu";
        }
        closedir(dir);
    }
    return found;
}

// The program drawing its first window, and whether the CPU draws it.
bool drawsOnTheCpu(X11Screen& screen, Program& program)
{
    const Window window = screen.waitForWindow("Tamberlo", 20.0);
    EXPECT_NE(window, 0u) << program.errorOutput();
    EXPECT_TRUE(window != 0 && waitForFrames(window, 3, 20.0)) << "no frames drawn";
    return cpuDrawingThreads(program.pid()) > 0;
}

TEST_F(RendererEndToEnd, AutoTakesTheCpuOnASoftwareGlAndEveryWindowShowsTheKaleidoscope)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core: the CPU renderer draws on the main thread alone, no thread tells it";
    Program program;
    EXPECT_TRUE(drawsOnTheCpu(screen, program)) << "not drawn on the CPU";
    runThroughTwoToggles(program);
}

TEST_F(RendererEndToEnd, GlAskedForDrawsEveryWindowWithGl)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core: the CPU renderer draws on the main thread alone, no thread tells it";
    Program program({}, {"--renderer", "gl"});
    EXPECT_FALSE(drawsOnTheCpu(screen, program)) << "drawn on the CPU";
    runThroughTwoToggles(program);
}

TEST_F(RendererEndToEnd, AGLWithoutShadersOrProfilesShowsItInEveryWindowToo)
{
    Program program({"MESA_GL_VERSION_OVERRIDE=1.4"}, {"--renderer", "gl"});
    runThroughTwoToggles(program);
}

TEST_F(RendererEndToEnd, TheCpuAskedForDrawsEveryWindow)
{
    Program program({}, {"--renderer", "cpu"});
    runThroughTwoToggles(program);
}

}  // namespace
