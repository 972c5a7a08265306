#include "app/command_line.h"

#include <cstdint>

bool parseWindowId(const std::string& text, unsigned long* id)
{
    int base = 10;
    std::size_t start = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        start = 2;
    }
    if (start == text.size())
        return false;
    std::uint64_t value = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu)
            return false;
    }
    if (value == 0)
        return false;
    *id = static_cast<unsigned long>(value);
    return true;
}

// The option's name without its dashes, and the value after '=' if any.
static bool splitOption(const std::string& argument, std::string* name, std::string* value, bool* hasValue)
{
    std::size_t dashes = 0;
    while (dashes < argument.size() && dashes < 2 && argument[dashes] == '-')
        ++dashes;
    if (dashes == 0 || dashes == argument.size())
        return false;
    const std::size_t equals = argument.find('=', dashes);
    *name = argument.substr(dashes, equals == std::string::npos ? std::string::npos : equals - dashes);
    *hasValue = equals != std::string::npos;
    *value = *hasValue ? argument.substr(equals + 1) : std::string();
    return true;
}

static StartRequest failure(StartAction action, std::string error)
{
    StartRequest request;
    request.action = action;
    request.error = std::move(error);
    return request;
}

StartRequest parseCommandLine(const std::vector<std::string>& arguments, const char* saverWindow)
{
    bool wantsRoot = false, hasWindowId = false;
    std::string windowIdText;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string name, value;
        bool hasValue = false;
        if (!splitOption(argument, &name, &value, &hasValue))
            return failure(StartAction::badUsage, "unexpected argument '" + argument + "'");
        if (name == "window-id") {
            if (!hasValue) {
                if (i + 1 == arguments.size())
                    return failure(StartAction::badUsage, "option '" + argument + "' needs a window id");
                value = arguments[++i];
            }
            hasWindowId = true;
            windowIdText = value;
            continue;
        }
        if (hasValue)
            return failure(StartAction::badUsage, "option '" + name + "' takes no value");
        if (name == "help")
            return failure(StartAction::printUsage, {});
        if (name == "version")
            return failure(StartAction::printVersion, {});
        if (name == "root")
            wantsRoot = true;
        else if (name != "window")  // the own window, as without options
            return failure(StartAction::badUsage, "unknown option '" + argument + "'");
    }

    StartRequest request;
    const char* source = "--window-id";
    if (!hasWindowId && wantsRoot && saverWindow != nullptr && saverWindow[0] != '\0') {
        hasWindowId = true;
        windowIdText = saverWindow;
        source = "XSCREENSAVER_WINDOW";
    }
    if (hasWindowId) {
        if (!parseWindowId(windowIdText, &request.windowId))
            return failure(StartAction::badWindowId,
                           std::string(source) + " is not a window id: '" + windowIdText + "'");
        request.action = StartAction::givenWindow;
    } else if (wantsRoot) {
        request.action = StartAction::rootWindow;
    }
    return request;
}

std::string usageText(const char* program)
{
    return std::string("Usage: ") + program +
           " [--window | --root | --window-id ID]\n"
           "A real-time OpenGL kaleidoscope. Without options it opens its own full-screen\n"
           "window and is steered from the keyboard.\n"
           "\n"
           "  --window         its own window, as without options\n"
           "  --root           draw into the window named by XSCREENSAVER_WINDOW, or into\n"
           "                   the root window when that is not set (screen-saver mode)\n"
           "  --window-id ID   draw into the X window ID, hexadecimal (0x...) or decimal\n"
           "  --help           show this text\n"
           "  --version        show the version\n"
           "\n"
           "Options may also be written with one dash. In screen-saver mode no key acts;\n"
           "SIGTERM, SIGINT or SIGHUP ends it, by that signal.\n";
}
