#pragma once

#include "app/run_options.h"

#include <string>
#include <vector>

// What the arguments ask for. Without any, the desktop program runs as it
// always has; the options exist for screen savers and lockers, which hand
// the program a window to draw into, and for their settings panels.
enum class StartAction {
    ownWindow,    // the desktop program: its own window, keys and all
    givenWindow,  // draw into the X window `windowId`
    rootWindow,   // draw into the root window of the default screen
    printUsage,   // --help: the usage on stdout, exit 0
    printVersion, // --version
    badUsage,     // `error` on stderr, then the usage, exit 2
    badValue,     // `error` alone on stderr, exit 2
};

struct StartRequest {
    StartAction action = StartAction::ownWindow;
    unsigned long windowId = 0;
    RunOptions options;
    std::string display;  // --display: the X display in place of DISPLAY's
    std::string error;
};

// Options may be written with one dash or two, as display modes' are by
// convention, and a value either as the next argument or after '='.
// --window-id wins over --root, and --root over --window; XSCREENSAVER_WINDOW
// (`saverWindow`, null when unset) is read only with --root. Of an option
// given twice the last counts. --help and --version act where they stand;
// the first unknown argument is an error.
StartRequest parseCommandLine(const std::vector<std::string>& arguments, const char* saverWindow);

// An X window id, hexadecimal with 0x or decimal; false for anything else,
// for 0 and for ids beyond 32 bits.
bool parseWindowId(const std::string& text, unsigned long* id);

// Every option the command line takes, without dashes, and what value it
// wants (empty for none); for the usage and the manual page alike.
struct OptionName {
    std::string name;
    std::string valueName;
};
std::vector<OptionName> acceptedOptions();

std::string usageText(const char* program);
