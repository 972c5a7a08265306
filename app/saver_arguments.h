#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What Windows asks of a screen saver through its command line: Screen
// Saver Settings, the idle timer and Explorer's "Configure" and "Test" all
// start the .scr this way.
enum class SaverAction {
    settings,    // the settings dialog, modal to `window` (0: the foreground window)
    preview,     // drawn as a child covering the client area of `window`
    fullScreen,  // the screen saver itself
    password,    // Windows 9x's password change: nothing to do since NT
    badUsage,    // `error` says what is wrong
};

struct SaverRequest {
    SaverAction action = SaverAction::settings;
    std::uint32_t window = 0;
    std::string error;
};

// The switch is one letter, c, p, s or a, in either case, after '/' or '-';
// a window handle, in decimal, follows after ':' or as the next argument
// ("/c:1234", "/p 1234"). No argument at all is the settings dialog; a
// preview needs its window. Anything else, or anything more, is bad usage.
SaverRequest parseSaverArguments(const std::vector<std::string>& arguments);

// What the .scr takes, for the box that answers bad usage.
const char* saverUsageText();
