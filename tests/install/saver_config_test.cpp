// The settings panel's description: what its controls put on the command line.
#include "saver_config.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(SaverConfig, TheControlsPutTheProgramsOptionsOnItsCommandLine)
{
    // Fatal, because a failed query gives empty text and every later check would fail for the same
    // reason.
    ASSERT_EQ(configXPath("string(/screensaver/@name)"), "tamberlo") << "xmllint cannot read " TAMBERLO_CONFIG;
    EXPECT_EQ(configXPath("string(/screensaver/command/@arg)"), "--root");
    std::set<std::string> options;
    // Keeps just the option name of each line; the set merges a number's three lines into one. A
    // blank line makes at(0) throw, which fails the test.
    for (const std::string& line : controlArguments())
        options.insert(words(line).at(0));
    for (const char* option : {"--fps", "--delay", "--reflections", "--mirrored"})
        EXPECT_EQ(options.count(option), 1u) << option;
    EXPECT_NE(configXPath("string(//_description)").find("Written by The Tamberlo authors; 2026."), std::string::npos);
}

}  // namespace
