// The options that change a run, in the desktop program's own window.
#include "running_program.h"
#include "test_window.h"
#include "waiting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name is used both for printing a case and as the last part of its test name, so it has to be
// unique and hold only letters, digits and underscores.
struct ReadoutCase {
    const char* name;
    std::vector<std::string> arguments;
    bool showsReadout;
};

// GoogleTest finds this by overload and prints the case's name on a failure, where it would
// otherwise dump the struct's bytes.
void PrintTo(const ReadoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopReadout : public RunningProgram, public ::testing::WithParamInterface<ReadoutCase> {};

TEST_P(DesktopReadout, TheFrameRateShowsBottomLeftOnlyWhenAskedFor)
{
    const ReadoutCase& c = GetParam();
    const Window window = start({}, c.arguments);
    ASSERT_NE(window, 0u);
    const WindowGeometry area = screen.geometry(window);
    // Without this wait the case that expects no readout could pass on a window that has drawn
    // nothing yet.
    ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(screen, area); })) << program->errorOutput();
    if (c.showsReadout) {
        // 20 s is only the limit, as the wait ends once the readout is seen; the other branch
        // spends its whole 3 s when it passes.
        EXPECT_TRUE(waitUntil(20.0, [&] { return showsFrameRateReadout(screen, area); }));
    } else {
        // Long enough for the clock's first measurement.
        EXPECT_FALSE(waitUntil(3.0, [&] { return showsFrameRateReadout(screen, area); }));
    }
    screen.key(window, "Escape");
    int code = -1;
    ASSERT_TRUE(program->waitForExit(20.0, &code));
    EXPECT_EQ(code, 0) << program->errorOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, DesktopReadout,
    ::testing::Values(ReadoutCase{"WithFps", {"--fps"}, true},
                      ReadoutCase{"WithFpsAndTheOtherOptions", {"-fps", "--delay", "50000", "--reflections", "9", "--mirrored"}, true},
                      ReadoutCase{"WithoutOptions", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
