/*
 * Runs the command line parser over tables of argument lists and compares the resulting request
 * with the expected one: where to draw, which options changed, or which error is told. The screen
 * saver's window variable is passed in as a plain argument, so no test depends on the environment.
 * Two tests start from acceptedOptions instead of a table, so an option added there is also tried
 * in its spellings and looked for in the usage text. The loops use EXPECT, so one bad row does not
 * hide those after it.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One text for parseWindowId. The id is compared only where valid is true; in the refused rows it
// is a filler.
struct IdCase {
    const char* text;
    bool valid;
    unsigned long id;
};

TEST(WindowId, HexadecimalWithItsPrefixOrDecimal)
{
    // Accepted ids run from 1 to 0xFFFFFFFF. The two texts beyond 32 bits are the same number,
    // 4294967296, once in each notation. Read as octal, 010 would give 8 instead of 10. The
    // leading space and the signs are there because strtoul alone would let them pass.
    const IdCase cases[] = {
        {"0x400008", true, 0x400008},     // XScreenSaver's way
        {"0X1A", true, 0x1A},
        {"0xffffffff", true, 0xFFFFFFFFul},
        {"4194305", true, 4194305},       // xsecurelock's way
        {"010", true, 10},                // decimal, not octal
        {"0x100000000", false, 0},        // beyond 32 bits
        {"4294967296", false, 0},
        {"0", false, 0},                  // no window
        {"0x0", false, 0},
        {"", false, 0},
        {"0x", false, 0},
        {"12ab", false, 0},
        {"0x12g", false, 0},
        {" 12", false, 0},
        {"-5", false, 0},
        {"+5", false, 0},
    };
    for (const IdCase& c : cases) {
        // No row expects 99, so a parser that reports success without storing an id is caught.
        unsigned long id = 99;
        EXPECT_EQ(parseWindowId(c.text, &id), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

// One command line with the window it should lead to or the error it should give. The tests share
// the type but not every field: windowId is compared only in ChoosesWhereToDraw, errorPart only in
// the two tests about errors.
struct LineCase {
    std::vector<std::string> arguments;
    // Passed as the second argument of parseCommandLine, in place of XSCREENSAVER_WINDOW; null
    // stands for a variable that is not set.
    const char* saverWindow;
    StartAction action;
    unsigned long windowId;
    const char* errorPart;

    // The arguments as typed, for the failure messages.
    std::string commandLine() const
    {
        // For reading only: arguments are joined without quotes, so one that contains a space
        // looks like two here. The parser gets the vector itself.
        std::string line;
        for (const std::string& argument : arguments)
            line += argument + " ";
        return line;
    }
};

TEST(CommandLine, ChoosesWhereToDraw)
{
    // The variable counts only once root is asked for, and --window does not take that back in
    // either order. A window id on the command line beats the variable: with 0x50 given and
    // 0x400008 in the variable, 0x50 is drawn into. Of two ids the later one holds. Ids appear in
    // both notations, 0x50 and 80 being the same window.
    const LineCase cases[] = {
        {{}, nullptr, StartAction::ownWindow, 0, ""},
        // A plain start is never steered by the screen saver's variable.
        {{}, "0x400008", StartAction::ownWindow, 0, ""},
        {{"--window"}, "0x400008", StartAction::ownWindow, 0, ""},
        {{"-window"}, nullptr, StartAction::ownWindow, 0, ""},
        {{"--root"}, nullptr, StartAction::rootWindow, 0, ""},
        {{"--root"}, "", StartAction::rootWindow, 0, ""},
        {{"-root"}, "0x400008", StartAction::givenWindow, 0x400008, ""},
        {{"--root"}, "4194305", StartAction::givenWindow, 4194305, ""},
        {{"--window", "--root"}, "77", StartAction::givenWindow, 77, ""},
        {{"--root", "--window"}, nullptr, StartAction::rootWindow, 0, ""},
        // The settings preview passes both; the id wins, in either order.
        {{"--root", "--window-id", "0x50"}, "0x400008", StartAction::givenWindow, 0x50, ""},
        {{"-window-id", "80", "-root"}, "0x400008", StartAction::givenWindow, 80, ""},
        {{"--window-id=0x51"}, nullptr, StartAction::givenWindow, 0x51, ""},
        {{"-window-id=81", "--window"}, nullptr, StartAction::givenWindow, 81, ""},
        {{"--window-id", "1", "--window-id", "2"}, nullptr, StartAction::givenWindow, 2, ""},
    };
    for (const LineCase& c : cases) {
        const StartRequest request = parseCommandLine(c.arguments, c.saverWindow);
        const std::string line = c.commandLine();
        EXPECT_EQ(request.action, c.action) << line;
        EXPECT_EQ(request.windowId, c.windowId) << line;
        EXPECT_EQ(request.error, "") << line;
    }
}

TEST(CommandLine, HelpVersionAndErrors)
{
    // The first argument that settles the matter ends the parse: --help before --bogus prints the
    // usage, --bogus before --help is an error. badUsage means the line is put together wrongly,
    // badValue that an option got a value it cannot read. So --window-id with nothing after it is
    // badUsage, but --window-id= is badValue. A lone double dash does not end the options here; it
    // is an unexpected argument.
    const LineCase cases[] = {
        {{"--help"}, nullptr, StartAction::printUsage, 0, ""},
        {{"-help", "--bogus"}, nullptr, StartAction::printUsage, 0, ""},
        {{"--root", "-version"}, nullptr, StartAction::printVersion, 0, ""},
        {{"--bogus", "--help"}, nullptr, StartAction::badUsage, 0, "unknown option '--bogus'"},
        {{"---root"}, nullptr, StartAction::badUsage, 0, "unknown option '---root'"},
        {{"root"}, nullptr, StartAction::badUsage, 0, "unexpected argument 'root'"},
        {{"-"}, nullptr, StartAction::badUsage, 0, "unexpected argument '-'"},
        {{"--"}, nullptr, StartAction::badUsage, 0, "unexpected argument '--'"},
        {{"--root=1"}, nullptr, StartAction::badUsage, 0, "'root' takes no value"},
        {{"--window-id"}, nullptr, StartAction::badUsage, 0, "needs a value (ID)"},
        {{"--window-id", "zz"}, nullptr, StartAction::badValue, 0, "--window-id is not a window id: 'zz'"},
        {{"--window-id="}, nullptr, StartAction::badValue, 0, "not a window id: ''"},
        {{"--root"}, "junk", StartAction::badValue, 0, "XSCREENSAVER_WINDOW is not a window id: 'junk'"},
    };
    for (const LineCase& c : cases) {
        const StartRequest request = parseCommandLine(c.arguments, c.saverWindow);
        const std::string line = c.commandLine();
        EXPECT_EQ(request.action, c.action) << line;
        // Only a part of the message has to match, so the wording around it may change; the whole
        // error is printed when the part is absent.
        EXPECT_NE(request.error.find(c.errorPart), std::string::npos) << line << ": " << request.error;
    }
}

// What screen savers, their settings preview and lockers were seen to pass,
// what display modes' --help lists for all of them, and the X toolkit's
// options that they take besides.
const char* const kObservedOptions[] = {"root", "window", "window-id", "fps", "no-fps", "delay", "mono",
                                        "install", "noinstall", "visual", "pair", "display", "geometry",
                                        "name", "title", "xrm", "sync", "synchronous", "bg", "background",
                                        "fg", "foreground", "iconic"};

// A value each option's value name can take.
std::string sampleValue(const std::string& valueName)
{
    // Each sample has to lie within what its option accepts, since the caller treats badValue as a
    // failure. A new value name whose options refuse the word at the end needs a branch of its
    // own.
    if (valueName == "ID")
        return "0x51";
    if (valueName == "MICROSECONDS")
        return "50000";
    // Within the 4 to 60 that --reflections takes.
    if (valueName == "N")
        return "9";
    // Within the 0.25 to 4 that --speed takes.
    if (valueName == "X")
        return "2.5";
    if (valueName == "RENDERER")
        return "cpu";
    if (valueName == "DISPLAY")
        return "otherhost:1.1";
    if (valueName == "GEOMETRY")
        return "640x480+10-10";
    if (valueName == "RESOURCE")
        return "*delay: 50000";
    if (valueName == "PATH")
        return "/home/someone/Pictures";
    if (valueName == "S")
        return "30";
    // Reached by VISUAL, which has no branch above, and by any other name not listed.
    return "TrueColor";
}

TEST(CommandLine, EveryAcceptedOptionWithOneDashOrTwoAndItsValueEitherWay)
{
    const std::vector<OptionName> options = acceptedOptions();
    // First direction: what other programs pass must be among the accepted options, so dropping
    // one of these names from the parser's list fails here by name.
    for (const char* observed : kObservedOptions) {
        bool found = false;
        for (const OptionName& option : options)
            found = found || option.name == observed;
        EXPECT_TRUE(found) << observed;
    }
    // Second direction: whatever the list says is accepted must really parse. An option without a
    // value gets two spellings, one per dash style; one with a value gets four, such as -delay
    // 50000, -delay=50000 and the same with two dashes.
    for (const OptionName& option : options) {
        const std::string value = sampleValue(option.valueName);
        std::vector<std::vector<std::string>> spellings;
        for (const char* dashes : {"-", "--"}) {
            const std::string spelled = dashes + option.name;
            if (option.valueName.empty()) {
                spellings.push_back({spelled});
            } else {
                spellings.push_back({spelled, value});
                spellings.push_back({spelled + "=" + value});
            }
        }
        for (const std::vector<std::string>& arguments : spellings) {
            const StartRequest request = parseCommandLine(arguments, nullptr);
            // Only refusals are ruled out, not a certain action expected, because the options lead
            // to different ones: --help, for instance, asks for the usage.
            EXPECT_NE(request.action, StartAction::badUsage) << arguments[0] << ": " << request.error;
            EXPECT_NE(request.action, StartAction::badValue) << arguments[0] << ": " << request.error;
        }
    }
}

// The settings expected after a command line. All four are compared in every row, so a row also
// shows that its options leave the other settings at their defaults.
struct OptionsCase {
    std::vector<std::string> arguments;
    bool showFps;
    int targetFps;
    int reflections;
    bool startsMirrored;
};

TEST(CommandLine, WhatTheOptionsChange)
{
    // A delay becomes frames per second as 1,000,000 divided by it, rounded and held between 5 and
    // 60. 41667 gives 23.9998, which must become 24 where cutting off would give 23; 30000 gives
    // 33.3 and so 33; 10000 gives 100, held to 60; 400000 gives 2.5, raised to 5. Zero has no
    // quotient and takes the upper limit. 100000000 is the largest delay accepted.
    const OptionsCase cases[] = {
        {{}, false, 24, 0, false},
        {{"--root"}, false, 24, 0, false},
        {{"--root", "-fps"}, true, 24, 0, false},
        {{"--fps", "--no-fps"}, false, 24, 0, false},
        {{"--delay", "50000"}, false, 20, 0, false},
        {{"-delay=41667"}, false, 24, 0, false},
        {{"--delay", "30000"}, false, 33, 0, false},
        {{"--delay", "0"}, false, 60, 0, false},          // as fast as allowed
        {{"--delay", "10000"}, false, 60, 0, false},
        {{"--delay", "400000"}, false, 5, 0, false},
        {{"--delay", "100000000"}, false, 5, 0, false},
        {{"--delay", "50000", "--delay", "100000"}, false, 10, 0, false},
        {{"--reflections", "9"}, false, 24, 9, false},
        {{"--reflections", "4"}, false, 24, 4, false},
        {{"-reflections=60"}, false, 24, 60, false},
        {{"--reflections", "0"}, false, 24, 0, false},
        {{"--mirrored"}, false, 24, 0, true},
        {{"--mono", "--install", "--noinstall", "--visual", "default", "--pair"}, false, 24, 0, false},
        // As XScreenSaver's settings preview puts a panel's choices together.
        {{"--root", "--delay", "50000", "--reflections", "12", "--mirrored", "--fps", "--window-id", "0x40293D"},
         true, 20, 12, true},
    };
    for (const OptionsCase& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments)
            line += argument + " ";
        const StartRequest request = parseCommandLine(c.arguments, nullptr);
        EXPECT_EQ(request.error, "") << line;
        EXPECT_EQ(request.options.showFps, c.showFps) << line;
        EXPECT_EQ(request.options.targetFps, c.targetFps) << line;
        EXPECT_EQ(request.options.reflections, c.reflections) << line;
        EXPECT_EQ(request.options.startsMirrored, c.startsMirrored) << line;
    }
}

TEST(CommandLine, TheDisplayAsNamed)
{
    EXPECT_EQ(parseCommandLine({}, nullptr).display, "");
    EXPECT_EQ(parseCommandLine({"--root"}, nullptr).display, "");
    // Naming a display must not disturb the choice of window: -root still picks up the id from the
    // variable.
    const StartRequest named = parseCommandLine({"-display", ":3.1", "-root"}, "0x400008");
    EXPECT_EQ(named.display, ":3.1");
    EXPECT_EQ(named.action, StartAction::givenWindow);
    // Both spellings set the same field, and the later one holds.
    EXPECT_EQ(parseCommandLine({"--display=:1", "--display", "host:2"}, nullptr).display, "host:2");
    // The toolkit's options change nothing of the run.
    const StartRequest toolkit =
        parseCommandLine({"-geometry", "300x200", "-name", "x", "-xrm", "*fps: true", "-sync", "-iconic"}, nullptr);
    // A toolkit option has to swallow its value as well: left over, 300x200 would be an unexpected
    // argument and the action badUsage. The fps resource given to -xrm is swallowed too, without
    // switching the display of frames on.
    EXPECT_EQ(toolkit.action, StartAction::ownWindow);
    EXPECT_FALSE(toolkit.options.showFps);
}

TEST(CommandLine, TheRendererAsAsked)
{
    // The last --renderer counts, even with other options in between. The names are matched in
    // lower case only; BadValuesAreOneLineOfWhatIsWrong has GL refused.
    const struct {
        std::vector<std::string> arguments;
        RendererChoice renderer;
    } cases[] = {
        {{}, RendererChoice::Auto},
        {{"--root"}, RendererChoice::Auto},
        {{"--renderer", "cpu"}, RendererChoice::Cpu},
        {{"-renderer=gl"}, RendererChoice::Gl},
        {{"--renderer", "auto"}, RendererChoice::Auto},
        {{"--renderer", "gl", "--root", "--renderer", "cpu"}, RendererChoice::Cpu},
    };
    for (const auto& c : cases) {
        const StartRequest request = parseCommandLine(c.arguments, nullptr);
        // The guard is needed for the first row: back() on an empty vector is undefined.
        EXPECT_EQ(request.options.renderer, c.renderer) << (c.arguments.empty() ? "" : c.arguments.back());
        EXPECT_TRUE(request.error.empty()) << request.error;
    }
}

TEST(CommandLine, TheSpeedAsAsked)
{
    // Both ends of the range, 0.25 and 4, are accepted. A comma works as the decimal point, and
    // the digit before the point may be left out.
    const struct {
        std::vector<std::string> arguments;
        double speed;
    } cases[] = {
        {{}, 1.0},
        {{"--root"}, 1.0},
        {{"--speed", "0.25"}, 0.25},
        {{"-speed=4"}, 4.0},
        {{"--speed", "1"}, 1.0},
        {{"--speed", "2.50"}, 2.5},  // as XScreenSaver's panel writes a slider's value
        {{"--speed", "0,5"}, 0.5},   // ... and in a locale of decimal commas
        {{"--speed", ".75"}, 0.75},
        {{"--speed", "3", "--root", "--speed", "1.5"}, 1.5},
    };
    for (const auto& c : cases) {
        const StartRequest request = parseCommandLine(c.arguments, nullptr);
        const std::string line = c.arguments.empty() ? "" : c.arguments.back();
        EXPECT_TRUE(request.error.empty()) << line << ": " << request.error;
        // Compared exactly, which works because every speed in the table is a binary fraction. A
        // value such as 0.3 would make the result hang on how the parser rounds.
        EXPECT_EQ(request.options.speed, c.speed) << line;
    }
}

TEST(CommandLine, ThePicturesAsAsked)
{
    // The path and the refusal undo each other: --no-images after --images /photos drops the path
    // again, and --images after --no-images lifts the refusal. The seconds stay at 60 unless
    // given, with 5 and 3600 as the smallest and largest accepted.
    const struct {
        std::vector<std::string> arguments;
        const char* path;
        int seconds;
        bool refuses;
    } cases[] = {
        {{}, "", 60, false},
        {{"--root"}, "", 60, false},
        {{"--images", "/photos"}, "/photos", 60, false},
        {{"-images=/photos/one.jpg", "--image-seconds", "5"}, "/photos/one.jpg", 5, false},
        {{"--image-seconds=3600", "--images", "a b/c"}, "a b/c", 3600, false},
        {{"--root", "--no-images"}, "", 60, true},
        // The last of the two counts.
        {{"--images", "/photos", "--no-images"}, "", 60, true},
        {{"--no-images", "--images", "/photos"}, "/photos", 60, false},
    };
    for (const auto& c : cases) {
        const StartRequest request = parseCommandLine(c.arguments, nullptr);
        const std::string line = c.arguments.empty() ? "" : c.arguments.front();
        EXPECT_TRUE(request.error.empty()) << line << ": " << request.error;
        EXPECT_EQ(request.options.imagesPath, c.path) << line;
        EXPECT_EQ(request.options.imageSeconds, c.seconds) << line;
        EXPECT_EQ(request.options.refusesImages, c.refuses) << line;
    }
}

TEST(CommandLine, BadValuesAreOneLineOfWhatIsWrong)
{
    // Many rows sit just outside a limit whose accepted side is tested above: 100000001 for the
    // delay, 61 for the reflections, 4 and 3601 for the seconds. Reflections have a gap as well, 0
    // being allowed but 3 not. A value starting with a dash, as in --delay -5, is still taken as
    // the value. nan needs its own row because it compares false with both limits, and 1e3 would
    // be in range as a number, so there the notation is refused.
    const LineCase cases[] = {
        {{"--delay", "fast"}, nullptr, StartAction::badValue, 0, "--delay wants a whole number of microseconds: 'fast'"},
        {{"--delay", "-5"}, nullptr, StartAction::badValue, 0, "microseconds: '-5'"},
        {{"--delay", "2.5"}, nullptr, StartAction::badValue, 0, "microseconds: '2.5'"},
        {{"--delay="}, nullptr, StartAction::badValue, 0, "microseconds: ''"},
        {{"--delay", "100000001"}, nullptr, StartAction::badValue, 0, "microseconds: '100000001'"},
        {{"--reflections", "3"}, nullptr, StartAction::badValue, 0, "--reflections wants 0 or a count from 4 to 60: '3'"},
        {{"--reflections", "61"}, nullptr, StartAction::badValue, 0, "from 4 to 60: '61'"},
        {{"--reflections", "9.5"}, nullptr, StartAction::badValue, 0, "from 4 to 60: '9.5'"},
        {{"--reflections", "ten"}, nullptr, StartAction::badValue, 0, "from 4 to 60: 'ten'"},
        {{"--renderer", "onepass"}, nullptr, StartAction::badValue, 0, "--renderer wants gl, cpu or auto: 'onepass'"},
        {{"--renderer", "GL"}, nullptr, StartAction::badValue, 0, "gl, cpu or auto: 'GL'"},
        {{"--delay"}, nullptr, StartAction::badUsage, 0, "option '--delay' needs a value (MICROSECONDS)"},
        {{"-reflections"}, nullptr, StartAction::badUsage, 0, "needs a value (N)"},
        {{"--visual"}, nullptr, StartAction::badUsage, 0, "needs a value (VISUAL)"},
        {{"--fps=1"}, nullptr, StartAction::badUsage, 0, "'fps' takes no value"},
        {{"--display="}, nullptr, StartAction::badValue, 0, "--display wants the name of an X display"},
        {{"-display"}, nullptr, StartAction::badUsage, 0, "needs a value (DISPLAY)"},
        {{"--mirrored=yes"}, nullptr, StartAction::badUsage, 0, "'mirrored' takes no value"},
        {{"--images="}, nullptr, StartAction::badValue, 0, "--images wants a picture or a folder"},
        {{"--images"}, nullptr, StartAction::badUsage, 0, "needs a value (PATH)"},
        {{"--image-seconds", "4"}, nullptr, StartAction::badValue, 0, "from 5 to 3600: '4'"},
        {{"--image-seconds", "3601"}, nullptr, StartAction::badValue, 0, "from 5 to 3600: '3601'"},
        {{"--image-seconds", "1e3"}, nullptr, StartAction::badValue, 0, "--image-seconds wants a number"},
        {{"--no-images=1"}, nullptr, StartAction::badUsage, 0, "'no-images' takes no value"},
        {{"--speed", "0.2"}, nullptr, StartAction::badValue, 0, "--speed wants a number from 0.25 to 4: '0.2'"},
        {{"--speed", "5"}, nullptr, StartAction::badValue, 0, "from 0.25 to 4: '5'"},
        {{"--speed", "4.001"}, nullptr, StartAction::badValue, 0, "from 0.25 to 4: '4.001'"},
        {{"--speed", "abc"}, nullptr, StartAction::badValue, 0, "from 0.25 to 4: 'abc'"},
        {{"--speed", "nan"}, nullptr, StartAction::badValue, 0, "from 0.25 to 4: 'nan'"},
        {{"--speed", "inf"}, nullptr, StartAction::badValue, 0, "from 0.25 to 4: 'inf'"},
        {{"--speed", "-1"}, nullptr, StartAction::badValue, 0, "from 0.25 to 4: '-1'"},
        {{"--speed", "2x"}, nullptr, StartAction::badValue, 0, "from 0.25 to 4: '2x'"},
        {{"--speed", " 2"}, nullptr, StartAction::badValue, 0, "from 0.25 to 4: ' 2'"},
        {{"--speed="}, nullptr, StartAction::badValue, 0, "from 0.25 to 4: ''"},
        {{"--speed"}, nullptr, StartAction::badUsage, 0, "needs a value (X)"},
    };
    for (const LineCase& c : cases) {
        const StartRequest request = parseCommandLine(c.arguments, c.saverWindow);
        const std::string line = c.commandLine();
        EXPECT_EQ(request.action, c.action) << line;
        EXPECT_NE(request.error.find(c.errorPart), std::string::npos) << line << ": " << request.error;
        // The message must hold no line break, even though it quotes what the user typed.
        EXPECT_EQ(request.error.find('\n'), std::string::npos) << line;
    }
}

TEST(CommandLine, UsageNamesEveryOption)
{
    const std::string usage = usageText("tamberlo");
    // With 0 as the last position allowed, rfind matches only at the very start, so this tests how
    // the text begins.
    EXPECT_EQ(usage.rfind("Usage: tamberlo ", 0), 0u);
    EXPECT_NE(usage.find("XSCREENSAVER_WINDOW"), std::string::npos);
    for (const OptionName& option : acceptedOptions()) {
        const std::string spelled = "--" + option.name + (option.valueName.empty() ? "" : " " + option.valueName);
        bool named = false;
        // A hit inside a longer name does not count: --window is also found in --window-id, where
        // the next character is a dash, so the search goes on one character further.
        for (size_t at = usage.find(spelled); at != std::string::npos && !named; at = usage.find(spelled, at + 1)) {
            // Defined even for a hit at the very end: a string's index equal to its size reads a
            // null character, which is none of the three accepted.
            const char next = usage[at + spelled.size()];
            named = next == ' ' || next == ',' || next == '\n';
        }
        EXPECT_TRUE(named) << spelled;
    }
    EXPECT_NE(usage.find("without effect"), std::string::npos);
    // The keys, as the manual page lists them, each at the start of a line.
    const size_t keys = usage.find("\nKeys, in its own window:\n");
    // ASSERT, because the searches below start from this position; without the heading each of
    // them would fail too and bury the cause.
    ASSERT_NE(keys, std::string::npos);
    // The line break and the spaces on both sides make the match a whole table entry; a bare T or
    // M would be found in almost any text.
    for (const char* key : {"Esc", "F1", "T", "P", "Left, Right", "1 to 9, 0", "Up", "Down", "M"})
        EXPECT_NE(usage.find("\n  " + std::string(key) + "  ", keys), std::string::npos) << key;
    EXPECT_NE(usage.find("a tenth of a reflection", keys), std::string::npos);
    size_t start = 0;
    // end - start leaves out the line break, so a line may have 79 characters and fits a terminal
    // of 80 columns. The step moves start first, since the next search begins from it.
    for (size_t end = usage.find('\n'); end != std::string::npos; start = end + 1, end = usage.find('\n', start))
        EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
}

}  // namespace
