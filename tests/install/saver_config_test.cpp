// The settings panel's description: what its controls put on the command line.
#include "saver_config.h"

#include "app/run_options.h"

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
    for (const char* option :
         {"--fps", "--delay", "--speed", "--reflections", "--mirrored", "--no-images", "--image-seconds"})
        EXPECT_EQ(options.count(option), 1u) << option;
    // The user's own pictures: XScreenSaver's image choice, or a path of its own.
    EXPECT_EQ(configXPath("count(//xscreensaver-image)"), "1");
    EXPECT_EQ(configXPath("string(//file/@arg)"), "--images %");
    EXPECT_NE(configXPath("string(//_description)").find("Written by The Tamberlo authors; 2026."), std::string::npos);
}

// A slider of decimals over the program's whole range, the designed speed
// its default, which XScreenSaver leaves off the command line.
TEST(SaverConfig, TheSpeedSliderSpansTheProgramsSpeeds)
{
    const std::string slider = "//number[@id=\"speed\"]";
    EXPECT_EQ(configXPath("count(" + slider + ")"), "1");
    EXPECT_EQ(configXPath("string(" + slider + "/@type)"), "slider");
    EXPECT_EQ(configXPath("string(" + slider + "/@arg)"), "--speed %");
    EXPECT_EQ(std::stod(configXPath("string(" + slider + "/@low)")), kSlowestSpeed);
    EXPECT_EQ(std::stod(configXPath("string(" + slider + "/@high)")), kFastestSpeed);
    EXPECT_EQ(configXPath("string(" + slider + "/@default)"), "1.0");
    EXPECT_EQ(configXPath("string(" + slider + "/@convert)"), "") << "faster to the right";
}

}  // namespace
