#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct IdCase {
    const char* text;
    bool valid;
    unsigned long id;
};

TEST(WindowId, HexadecimalWithItsPrefixOrDecimal)
{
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
        unsigned long id = 99;
        EXPECT_EQ(parseWindowId(c.text, &id), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

struct LineCase {
    std::vector<std::string> arguments;
    const char* saverWindow;
    StartAction action;
    unsigned long windowId;
    const char* errorPart;

    // The arguments as typed, for the failure messages.
    std::string commandLine() const
    {
        std::string line;
        for (const std::string& argument : arguments)
            line += argument + " ";
        return line;
    }
};

TEST(CommandLine, ChoosesWhereToDraw)
{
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
        {{"--window-id"}, nullptr, StartAction::badUsage, 0, "needs a window id"},
        {{"--window-id", "zz"}, nullptr, StartAction::badWindowId, 0, "--window-id is not a window id: 'zz'"},
        {{"--window-id="}, nullptr, StartAction::badWindowId, 0, "not a window id: ''"},
        {{"--root"}, "junk", StartAction::badWindowId, 0, "XSCREENSAVER_WINDOW is not a window id: 'junk'"},
    };
    for (const LineCase& c : cases) {
        const StartRequest request = parseCommandLine(c.arguments, c.saverWindow);
        const std::string line = c.commandLine();
        EXPECT_EQ(request.action, c.action) << line;
        EXPECT_NE(request.error.find(c.errorPart), std::string::npos) << line << ": " << request.error;
    }
}

TEST(CommandLine, UsageNamesEveryOption)
{
    const std::string usage = usageText("tamberlo");
    EXPECT_EQ(usage.rfind("Usage: tamberlo ", 0), 0u);
    for (const char* option : {"--window", "--root", "--window-id ID", "--help", "--version", "XSCREENSAVER_WINDOW"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
