// The real program's picture in each window F1 makes, on the GL at hand and
// on a GL so old that it knows neither shaders nor profiles.
#include "frame_watch.h"
#include "on_test_display.h"
#include "program.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

TEST_F(RendererEndToEnd, EveryWindowShowsTheKaleidoscope)
{
    Program program;
    runThroughTwoToggles(program);
}

TEST_F(RendererEndToEnd, AGLWithoutShadersOrProfilesShowsItInEveryWindowToo)
{
    Program program({"MESA_GL_VERSION_OVERRIDE=1.4"});
    runThroughTwoToggles(program);
}

}  // namespace
