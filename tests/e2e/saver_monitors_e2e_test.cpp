// The real XScreenSaver on a screen of two monitors joined by Xinerama runs
// one display mode for each monitor, started together: each draws its
// monitor, and the two draw different runs. (xsecurelock counts monitors
// through XRandR, which shows this server's first monitor alone.)
#include "on_test_display.h"
#include "run_difference.h"
#include "test_window.h"
#include "unprivileged.h"
#include "waiting.h"
#include "x11_screen.h"
#include "xinerama_server.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMonitorWidth = 400, kMonitorHeight = 300;

class TwoMonitors : public OnTestDisplayWithParam<const char*> {};

TEST_P(TwoMonitors, XScreenSaverDrawsADifferentRunOnEach)
{
    ASSERT_EQ(std::system("command -v xscreensaver >/dev/null 2>&1"), 0)
        << "scripts/deps.sh test installs xscreensaver";
    XineramaServer server(kMonitorWidth, kMonitorHeight);
    ASSERT_TRUE(server.isRunning()) << server.failure();
    ASSERT_EQ(server.failure(), "");
    X11Screen monitors;
    ASSERT_TRUE(monitors.isOpen()) << "cannot open the two-monitor server";
    UnprivilegedHome home;
    // Mirrored from the start, so that each monitor shows many sprites at once.
    const pid_t daemon = home.startXScreenSaver("--root --mirrored --renderer " + std::string(GetParam()));
    ASSERT_NE(daemon, 0) << home.text("xscreensaver.log");
    ASSERT_EQ(home.run({"xscreensaver-command", "-activate"}), 0);

    const std::vector<pid_t> modes = waitForDisplayModes(home, 2, 20.0);
    ASSERT_EQ(modes.size(), 2u) << "display modes running\n" << home.text("xscreensaver.log");
    WindowGeometry areas[2];
    for (int i = 0; i < 2; ++i) {
        areas[i] = monitors.geometry(std::strtoul(environmentOf(modes[i], "XSCREENSAVER_WINDOW").c_str(), nullptr, 0));
        EXPECT_EQ(areas[i].width, kMonitorWidth) << "not a monitor's window";
        EXPECT_EQ(areas[i].height, kMonitorHeight);
    }
    ASSERT_NE(areas[0].x, areas[1].x) << "both on one monitor";
    ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(monitors, areas[0]) && isDrawn(monitors, areas[1]); }))
        << home.text("xscreensaver.log");

    const double difference = leastRunDifference(monitors, areas[0], areas[1], 10.0);
    ASSERT_GE(difference, 0.0) << "no screenshot";
    std::printf("at the most alike shift, %.2f %% of the blocks differ\n", 100.0 * difference);
    EXPECT_GT(difference, kTwoRunsDifference) << "the two monitors show one run";
    EXPECT_EQ(home.text("xscreensaver.log").find("crashed"), std::string::npos) << home.text("xscreensaver.log");

    home.run({"xscreensaver-command", "-deactivate"});
    kill(daemon, SIGTERM);
    reapWithin(daemon, 20.0);
}

INSTANTIATE_TEST_SUITE_P(Renderer, TwoMonitors, ::testing::Values("gl", "cpu"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
