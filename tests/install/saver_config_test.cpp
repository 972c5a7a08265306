// The settings panel's description: what its controls put on the command line.
#include "saver_config.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(SaverConfig, TheControlsPutTheProgramsOptionsOnItsCommandLine)
{
    ASSERT_EQ(configXPath("string(/screensaver/@name)"), "tamberlo") << "xmllint cannot read " TAMBERLO_CONFIG;
    EXPECT_EQ(configXPath("string(/screensaver/command/@arg)"), "--root");
    std::set<std::string> options;
    for (const std::string& line : controlArguments())
        options.insert(words(line).at(0));
    for (const char* option : {"--fps", "--delay", "--reflections", "--mirrored", "--no-images", "--image-seconds"})
        EXPECT_EQ(options.count(option), 1u) << option;
    // The user's own pictures: XScreenSaver's image choice, or a path of its own.
    EXPECT_EQ(configXPath("count(//xscreensaver-image)"), "1");
    EXPECT_EQ(configXPath("string(//file/@arg)"), "--images %");
    EXPECT_NE(configXPath("string(//_description)").find("Written by The Tamberlo authors; 2026."), std::string::npos);
}

}  // namespace
