/*
 * Feeds argument lists to parseSaverArguments and checks the action, window number and error of
 * the request it returns. One table holds the accepted forms, which must leave the error empty;
 * the other holds refused ones, which must give badUsage and an error naming the trouble. The
 * loops use non-fatal expectations, so a single run reports every failing row, labelled by
 * typed().
 */
#include "app/saver_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ArgumentCase {
    std::vector<std::string> arguments;
    SaverAction action;
    // 0 where the arguments name no window, which is why an explicit "0" after /p is refused in
    // the second table.
    std::uint32_t window;
};

// The brackets keep the argument boundaries visible: {"/p", "1234"} prints as [/p][1234],
// {"/p:1234"} as [/p:1234], and a single empty argument as [].
std::string typed(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments)
        line += "[" + argument + "]";
    return line;
}

TEST(SaverArguments, EveryFormWindowsAndPeopleUse)
{
    // 4294967295 is the largest number 32 bits hold; one more is among the refused rows.
    const ArgumentCase cases[] = {
        {{}, SaverAction::settings, 0},  // double-clicked in Explorer
        {{"/c"}, SaverAction::settings, 0},
        {{"/C"}, SaverAction::settings, 0},
        {{"-c"}, SaverAction::settings, 0},
        {{"/c:1234"}, SaverAction::settings, 1234},  // Screen Saver Settings' way
        {{"-C:66190"}, SaverAction::settings, 66190},
        {{"/c", "1234"}, SaverAction::settings, 1234},
        {{"/p", "1234"}, SaverAction::preview, 1234},  // Screen Saver Settings' way
        {{"/P", "1234"}, SaverAction::preview, 1234},
        {{"-p", "1234"}, SaverAction::preview, 1234},
        {{"/p:1234"}, SaverAction::preview, 1234},
        {{"/p", "4294967295"}, SaverAction::preview, 4294967295u},
        {{"/p", "007"}, SaverAction::preview, 7},  // decimal, not octal
        {{"/s"}, SaverAction::fullScreen, 0},
        {{"/S"}, SaverAction::fullScreen, 0},
        {{"-s"}, SaverAction::fullScreen, 0},
        {{"-S"}, SaverAction::fullScreen, 0},
        {{"/a"}, SaverAction::password, 0},
        {{"/a", "1234"}, SaverAction::password, 1234},
        {{"/A:1234"}, SaverAction::password, 1234},
    };
    for (const ArgumentCase& c : cases) {
        const SaverRequest request = parseSaverArguments(c.arguments);
        EXPECT_EQ(request.action, c.action) << typed(c.arguments) << ": " << request.error;
        EXPECT_EQ(request.window, c.window) << typed(c.arguments);
        EXPECT_TRUE(request.error.empty()) << typed(c.arguments);
    }
}

TEST(SaverArguments, AnythingElseIsBadUsageAndSaysWhat)
{
    // errorPart is only a fragment of the message, mostly the refused argument in quotes, so the
    // wording around it may change. A colon settles where the number is looked for: after
    // "/p:1234" the "5" is surplus, and after "/c:" the "1234" is refused rather than taken as the
    // window.
    const struct {
        std::vector<std::string> arguments;
        const char* errorPart;
    } cases[] = {
        {{"/p"}, "needs the window"},
        {{"/p:"}, "''"},
        {{"/p", "0"}, "'0'"},             // no window
        {{"/p", "0x4d2"}, "'0x4d2'"},     // decimal only
        {{"/p", "-1234"}, "'-1234'"},
        {{"/p", "12a"}, "'12a'"},
        {{"/p", "4294967296"}, "'4294967296'"},  // beyond 32 bits
        {{"/p", "1234", "5"}, "'5'"},
        {{"/p:1234", "5"}, "'5'"},
        {{"/c:", "1234"}, "'1234'"},
        {{"/c:x"}, "'x'"},
        {{"/s", "1234"}, "'1234'"},
        {{"/s:1"}, "'1'"},
        {{"/x"}, "'/x'"},
        {{"/"}, "'/'"},
        {{"-"}, "'-'"},
        {{"s"}, "'s'"},
        {{"\\s"}, "'\\s'"},
        {{"/save"}, "'/save'"},
        {{"/s1"}, "'/s1'"},
        {{"--s"}, "'--s'"},
        {{""}, "''"},
    };
    for (const auto& c : cases) {
        const SaverRequest request = parseSaverArguments(c.arguments);
        EXPECT_EQ(request.action, SaverAction::badUsage) << typed(c.arguments);
        EXPECT_NE(request.error.find(c.errorPart), std::string::npos)
            << typed(c.arguments) << ": " << request.error;
    }
}

}  // namespace
