/*
 * Runs the tamberlo program with different command lines and environments and checks, on a live X
 * display, where it draws and what it says on bad input. Two tables drive two parameterised tests.
 * The first starts the program beside two test windows, waits for a picture in the expected area,
 * looks at the other areas, then ends the run and compares the exit code. The second lets the
 * program end by itself and compares its exit code, stdout and stderr.
 */
#include "on_test_display.h"
#include "program.h"
#include "test_window.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Where the program is to draw: a window of the test's, the root window, or a
// window of its own.
enum class Target { windowA, windowB, root, ownWindow };

// One row of the drawing table. The window ids exist only once the test has created its windows,
// so rows hold marks that substitute() turns into real values at run time.
struct TargetCase {
    const char* name;
    std::vector<std::string> arguments;  // {A}, {B}: hex ids; {A#}: decimal; {D}: the display
    const char* saverWindow;             // XSCREENSAVER_WINDOW, same notation; null: unset
    Target target;
    bool displayOnlyNamed = false;       // DISPLAY names one that does not exist
};

// Replaces the first occurrence of a mark and leaves text without marks as it is. With DISPLAY set
// to ":5", "--display={D}" becomes "--display=:5". "{A}" cannot match inside "{A#}", because the
// closing brace is part of the mark.
std::string substitute(std::string text, const TestWindow& a, const TestWindow& b)
{
    for (auto [mark, value] : {std::pair<std::string, std::string>{"{A}", a.hexId()},
                               {"{A#}", std::to_string(a.id())},
                               {"{B}", b.hexId()},
                               {"{D}", std::getenv("DISPLAY")}}) {
        const size_t at = text.find(mark);
        if (at != std::string::npos)
            text.replace(at, mark.size(), value);
    }
    return text;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TargetCase; without it, failure messages would show the struct as raw bytes.
void PrintTo(const TargetCase& c, std::ostream* out)
{
    *out << c.name;
}

class SaverTarget : public OnTestDisplayWithParam<TargetCase> {};

TEST_P(SaverTarget, DrawsWhereTheOptionsSayAndNowhereElse)
{
    repaintRoot();  // what an earlier run drew there stays until then
    TestWindow a(20, 20, 300, 200), b(400, 20, 300, 200);
    ASSERT_TRUE(a.isOpen() && b.isOpen());
    // These repeat the positions and sizes given to the two windows above and must change with
    // them. Both windows end at y = 220, and the root area starts at y = 300, so neither covers
    // it.
    const WindowGeometry areaA{20, 20, 300, 200}, areaB{400, 20, 300, 200}, areaRoot{20, 300, 600, 300};

    const TargetCase& c = GetParam();
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
        arguments.push_back(substitute(argument, a, b));
    const std::string saverWindow =
        c.saverWindow != nullptr ? "XSCREENSAVER_WINDOW=" + substitute(c.saverWindow, a, b) : "XSCREENSAVER_WINDOW=";
    std::vector<std::string> environment = {saverWindow};
    // {D} was filled in from the test's own DISPLAY, so only the option names the real server. A
    // program that followed the variable instead would fail the waits below.
    if (c.displayOnlyNamed)
        environment.push_back("DISPLAY=:9999");
    Program program(environment, arguments);

    if (c.target == Target::ownWindow) {
        const Window own = screen.waitForWindow("Tamberlo", 20.0);
        ASSERT_NE(own, 0u) << "no window of its own; " << program.errorOutput();
        screen.key(own, "Escape");
    } else {
        // The checks for stray drawing come after this wait, because before the first picture they
        // would also pass for a program that had drawn nothing yet. With the root as target, both
        // windows must stay untouched.
        const WindowGeometry& expected = c.target == Target::windowA ? areaA
                                         : c.target == Target::windowB ? areaB
                                                                       : areaRoot;
        ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(screen, expected); }))
            << "nothing drawn where expected; " << program.errorOutput();
        if (c.target != Target::windowA) {
            EXPECT_TRUE(isUntouched(screen, areaA));
        }
        if (c.target != Target::windowB) {
            EXPECT_TRUE(isUntouched(screen, areaB));
        }
        if (c.target != Target::root) {
            EXPECT_FALSE(isDrawn(screen, areaRoot)) << "drew on the root window";
        }
        EXPECT_EQ(screen.waitForWindow("Tamberlo", 0.2), 0u) << "a window of its own appeared";
        kill(program.pid(), SIGTERM);
    }
    // Death by a signal is expected as -1000 minus its number: SIGTERM is 15, which gives -1015.
    // No ordinary exit status, 0 to 255, can be mistaken for that.
    int code = -1;
    ASSERT_TRUE(program.waitForExit(20.0, &code));
    // Esc ends its own window's run, SIGTERM a display mode's.
    EXPECT_EQ(code, c.target == Target::ownWindow ? 0 : -1000 - SIGTERM) << program.errorOutput();
    // A failed ASSERT above returns before this line, which is why the test also repaints at its
    // start.
    repaintRoot();
}

// Where the option and the variable name different windows, the target tells which one was obeyed:
// {B} on the command line against {A} in XSCREENSAVER_WINDOW must draw in B. The row names become
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Saver, SaverTarget,
    ::testing::Values(
        TargetCase{"RootTakesXScreenSaverWindowInDecimal", {"--root"}, "{A#}", Target::windowA},
        TargetCase{"RootTakesXScreenSaverWindowInHex", {"-root"}, "{A}", Target::windowA},
        TargetCase{"RootWithoutXScreenSaverWindowIsTheRoot", {"--root"}, nullptr, Target::root},
        TargetCase{"WindowIdWinsOverXScreenSaverWindow", {"--root", "--window-id", "{B}"}, "{A}", Target::windowB},
        TargetCase{"WindowIdInDecimal", {"-window-id", "{A#}"}, nullptr, Target::windowA},
        TargetCase{"WindowIsTheOwnWindow", {"--window"}, "{A}", Target::ownWindow},
        TargetCase{"PlainStartIgnoresXScreenSaverWindow", {}, "{A}", Target::ownWindow},
        TargetCase{"DisplayOptionWinsOverDisplayVariable", {"-display", "{D}", "-window-id", "{A}"}, nullptr,
                   Target::windowA, true},
        TargetCase{"DisplayOptionTakesTheOwnWindowThere", {"--display={D}"}, nullptr, Target::ownWindow, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* saverWindow;  // null: unset
    int code;
    const char* output;       // a part of stdout
    const char* error;        // a part of stderr; "" for an empty stderr
    bool oneLine;             // stderr is exactly one line
};

void PrintTo(const UsageCase& c, std::ostream* out)
{
    *out << c.name;
}

// Without the display fixture as its base, the test has to look for DISPLAY itself.
class SaverUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(SaverUsage, SaysWhatIsWrongAndExits)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display; scripts/test.sh provides one";
    const UsageCase& c = GetParam();
    const auto start = std::chrono::steady_clock::now();
    Program program({c.saverWindow != nullptr ? std::string("XSCREENSAVER_WINDOW=") + c.saverWindow
                                              : std::string("XSCREENSAVER_WINDOW=")},
                    c.arguments);
    int code = -1;
    // No signal or key is sent here: the program has to end on its own within the ten seconds.
    ASSERT_TRUE(program.waitForExit(10.0, &code)) << "still running";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("exit %d after %.3f s; stderr: %s", code, seconds, program.errorOutput().c_str());
    EXPECT_EQ(code, c.code);
    // An empty expected text is found at position 0 of whatever was printed, so such a row does
    // not check stdout. For stderr, the branch below treats empty as a demand that nothing was
    // printed.
    EXPECT_NE(program.output().find(c.output), std::string::npos) << program.output();
    const std::string error = program.errorOutput();
    if (c.error[0] == '\0')
        EXPECT_EQ(error, "");
    else
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    if (c.oneLine) {
        // The first newline must also be the last character: "ab\n" has size 3 and its newline at
        // 2. A second line would put the first newline earlier.
        EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
    }
}

// Exit code 2 goes with arguments or variable values that cannot be accepted, 1 with a well-formed
// id that no window has. The last row gives its id in decimal, and 33554430 is 0x1fffffe, so the
// message must report it in hex. An option typed with one dash, as in -reflections, is still named
// with two in the message.
INSTANTIATE_TEST_SUITE_P(
    Saver, SaverUsage,
    ::testing::Values(
        UsageCase{"Help", {"--help"}, nullptr, 0, "Usage: tamberlo [--window | --root | --window-id ID]", "", false},
        UsageCase{"Version", {"-version"}, nullptr, 0, "tamberlo " TAMBERLO_VERSION "\n", "", false},
        UsageCase{"UnknownOption", {"--bogus"}, nullptr, 2, "", "unknown option '--bogus'\nUsage: tamberlo", false},
        UsageCase{"StrayArgument", {"--root", "now"}, nullptr, 2, "", "unexpected argument 'now'\nUsage:", false},
        UsageCase{"MissingId", {"--window-id"}, nullptr, 2, "", "needs a value (ID)\nUsage:", false},
        UsageCase{"IdThatDoesNotParse", {"--window-id", "0xfoo"}, nullptr, 2, "",
                  "tamberlo: --window-id is not a window id: '0xfoo'", true},
        UsageCase{"IdWithNoWindow", {"--window-id", "0x1fffffe"}, nullptr, 1, "",
                  "tamberlo: there is no X window 0x1fffffe", true},
        UsageCase{"DelayThatDoesNotParse", {"--root", "--delay", "fast"}, nullptr, 2, "",
                  "tamberlo: --delay wants a whole number of microseconds: 'fast'", true},
        UsageCase{"ReflectionsOutOfRange", {"-reflections", "99"}, nullptr, 2, "",
                  "tamberlo: --reflections wants 0 or a count from 4 to 60: '99'", true},
        UsageCase{"XScreenSaverWindowThatDoesNotParse", {"--root"}, "none", 2, "",
                  "XSCREENSAVER_WINDOW is not a window id: 'none'", true},
        UsageCase{"XScreenSaverWindowWithNoWindow", {"--root"}, "33554430", 1, "",
                  "there is no X window 0x1fffffe", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
