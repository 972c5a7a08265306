// XScreenSaver's preferences as tamberlo-xscreensaver-add reads and changes
// them: the display mode goes last into the list, once, and nothing else of
// the file moves.
#include "preferences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds one sample of each kind of line the functions must tell apart: comments, one of them
// ending in a backslash, names prefixed with * or XScreenSaver., names of several parts, a value
// continued on a second line, and a list whose last entry ends it without a continuation.
const std::string defaults =
    "! XScreenSaver's defaults\n"
    "#error Do not run app-defaults files through xrdb!\n"
    "*timeout:\t\t0:10:00\n"
    "*Dialog.bodyFont:\tsans-serif 14\n"
    "*themeNames: Default, Borderless, \\\n"
    "             Wine\n"
    "XScreenSaver.pointerHysteresis:\t\t10\n"
    "! *manualCommand: yelp man:%s || \\\n"
    "\n"
    "*programs:\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tpipes --root\t\t\t    \\n\n"
    "*hacks.maze.name: Maze\n";

// Both texts are whole files compared exactly, so a changed tab or blank line fails the row too.
struct Addition {
    const char* what;
    std::string before;
    std::string after;
};

TEST(XScreenSaverPreferences, TheDisplayModeGoesLastIntoTheListAndNoOtherLineChanges)
{
    // In these literals \\n is a backslash and an n within the file, which ends an entry, while
    // \\\n is a backslash before a real line end, which continues the value. The added entry takes
    // over the way the list ended: before a closing blank line it ends in \n\, otherwise the old
    // last line gains the backslash and the new one goes without.
    const Addition cases[] = {
        {"as xscreensaver-settings writes it: a blank line closes the list",
         "mode:\t\tone\nselected:\t1\n\nprograms:\t\\\n\t\tmaze --root\t\\n\\\n- GL:\t\tpipes --root\t\\n\\\n\n\n"
         "pointerHysteresis:  10\n",
         "mode:\t\tone\nselected:\t1\n\nprograms:\t\\\n\t\tmaze --root\t\\n\\\n- GL:\t\tpipes --root\t\\n\\\n"
         "  GL: tamberlo --root \\n\\\n\n\npointerHysteresis:  10\n"},
        {"as the defaults write it: the last line ends the list",
         "programs: \\\n  maze --root \\n\\\n  qix --root \\n\nlock: False\n",
         "programs: \\\n  maze --root \\n\\\n  qix --root \\n\\\n  GL: tamberlo --root \\n\nlock: False\n"},
        {"one line, its entry without a line end",
         "programs: maze --root\n", "programs: maze --root \\n\\\n  GL: tamberlo --root \\n\n"},
        {"an empty list", "programs:\n", "programs:\\\n  GL: tamberlo --root \\n\n"},
        {"the file ending inside the list, with no line end",
         "programs: \\\n  maze --root \\n\\", "programs: \\\n  maze --root \\n\\\n  GL: tamberlo --root \\n\n"},
        {"the last entry without its \\n before the closing blank line",
         "programs: \\\n  maze --root \\\n\n", "programs: \\\n  maze --root \\\n\\n  GL: tamberlo --root \\n\\\n\n"},
        {"two lists: the last is the one XScreenSaver takes",
         "programs: maze --root \\n\nprograms: \\\n  qix --root \\n\\\n\n",
         "programs: maze --root \\n\nprograms: \\\n  qix --root \\n\\\n  GL: tamberlo --root \\n\\\n\n"},
        {"a comment ending in a backslash goes on no further",
         "! programs: old \\\nprograms: maze --root \\n\n",
         "! programs: old \\\nprograms: maze --root \\n\\\n  GL: tamberlo --root \\n\n"},
        {"no list: the defaults' list first, with the prefix of its name dropped",
         "timeout: 0:05:00\n",
         "timeout: 0:05:00\n\nprograms:\t\t\t\t\t      \\\n\t\t\t\tmaze --root\t\t\t    \\n\\\n"
         "- GL: \t\t\t\tpipes --root\t\t\t    \\n\\\n  GL: tamberlo --root \\n\n"},
    };
    for (const Addition& addition : cases) {
        // The defaults go into every call but show only in the last row, the one text without a
        // list of its own.
        const std::string after = withProgram(addition.before, "GL: tamberlo --root", defaults);
        EXPECT_EQ(after, addition.after) << addition.what;
        // Reading the result back ties writer to reader: an entry put into a list that the reader
        // passes over, such as the first of two, would fail here.
        EXPECT_EQ(programListed(after, "tamberlo"), Listed::enabled) << addition.what;
    }
}

TEST(XScreenSaverPreferences, AListedDisplayModeIsFoundSwitchedOnOrOff)
{
    // A leading hyphen means disabled. The visual before the colon, a quoted title and the
    // command's directory are passed over, and the program's name must match whole, so
    // tamberlo-render and notamberlo do not count.
    const struct {
        std::string preferences;
        Listed listed;
    } cases[] = {
        {"programs: \\\n  GL: tamberlo --root \\n\\\n\n", Listed::enabled},
        {"programs: \\\n  maze --root \\n\\\n- GL: \t\t\t\ttamberlo --root --fps\t\\n\\\n\n", Listed::disabled},
        {"programs: \\\n-\t\ttamberlo --root \\n\\\n\n", Listed::disabled},
        {"programs: \\\n  GL:/usr/local/bin/tamberlo -root \\n\n", Listed::enabled},
        {"programs: \\\n  GL: \"Tamberlo, mine\" tamberlo --root \\n\n", Listed::enabled},
        {"programs: \\\n  tamberlo-render --root \\n\\\n  notamberlo --root \\n\n", Listed::no},
        {"! programs: tamberlo --root\ntextProgram: tamberlo\nprograms: maze --root\n", Listed::no},
        {"programs: tamberlo --root \\n\nprograms: maze --root \\n\n", Listed::no},
        {"timeout: 0:10:00\n", Listed::no},
    };
    for (const auto& example : cases)
        EXPECT_EQ(programListed(example.preferences, "tamberlo"), example.listed) << example.preferences;
    // A list that is commented out is no list, while an empty one under a prefixed name is.
    EXPECT_FALSE(hasProgramList("timeout: 0:10:00\n! programs: maze\n"));
    EXPECT_TRUE(hasProgramList("*programs:\n"));
}

TEST(XScreenSaverPreferences, AFreshFileHoldsTheDefaultsResourcesOfOnePartLineForLine)
{
    // Dialog.bodyFont and hacks.maze.name drop out for their several parts. The blank line before
    // programs is the one after the commented manualCommand, whose backslash does not swallow it.
    EXPECT_EQ(preferencesFromDefaults(defaults, "# XScreenSaver Preferences File\n"),
              "# XScreenSaver Preferences File\n"
              "\n"
              "timeout:\t\t0:10:00\n"
              "themeNames: Default, Borderless, \\\n"
              "             Wine\n"
              "pointerHysteresis:\t\t10\n"
              "\n"
              "programs:\t\t\t\t\t      \\\n"
              "\t\t\t\tmaze --root\t\t\t    \\n\\\n"
              "- GL: \t\t\t\tpipes --root\t\t\t    \\n\n");
}

}  // namespace
