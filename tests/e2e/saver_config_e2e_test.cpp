// The program in screen-saver mode with every argument a control of its
// settings panel can put on its command line.
#include "on_test_display.h"
#include "program.h"
#include "test_window.h"
#include "waiting.h"
#include "install/saver_config.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

class SaverConfigRun : public OnTestDisplay {};

TEST_F(SaverConfigRun, TheProgramRunsWithEveryArgumentAControlCanGiveIt)
{
    const std::vector<std::string> lines = controlArguments();
    ASSERT_FALSE(lines.empty());
    const WindowGeometry area{20, 20, 320, 200};
    bool watchedForNoReadout = false;
    for (const std::string& line : lines) {
        SCOPED_TRACE("--root " + line);
        // A fresh window each time: the last run's picture stays in the old one.
        TestWindow window(area.x, area.y, area.width, area.height);
        ASSERT_TRUE(window.isOpen());
        std::vector<std::string> arguments = {"--root"};
        for (const std::string& word : words(line))
            arguments.push_back(word);
        Program program({"XSCREENSAVER_WINDOW=" + window.hexId()}, arguments);
        int code = 0;
        bool ended = false;
        const bool drawn = waitUntil(20.0, [&] {
            ended = program.waitForExit(0.0, &code);
            return ended || isDrawn(screen, area);
        });
        if (ended) {
            ADD_FAILURE() << "ended with " << code << ": " << program.errorOutput();
            continue;
        }
        EXPECT_TRUE(drawn) << "nothing drawn into the window";
        if (line == "--fps") {
            EXPECT_TRUE(waitUntil(20.0, [&] { return showsFrameRateReadout(screen, area); }));
        } else if (!watchedForNoReadout) {
            // Once, long enough for the clock's first measurement: no readout unasked.
            watchedForNoReadout = true;
            EXPECT_FALSE(waitUntil(3.0, [&] { return showsFrameRateReadout(screen, area); }));
        }
        kill(program.pid(), SIGTERM);
        EXPECT_TRUE(program.waitForExit(20.0, &code));
        EXPECT_EQ(code, -1000 - SIGTERM) << program.errorOutput();
        EXPECT_EQ(program.errorOutput(), "");
    }
}

}  // namespace
