/*
 * Parses a screen saver's command line into one SaverRequest, in stages: the switch, then the
 * optional window text, then the checks that need both. Each refusal goes through bad(), which
 * builds a new request, so an error never carries an action or window picked up before it. Nothing
 * is started or shown here; the caller acts on the result.
 */
#include "app/saver_arguments.h"

#include <cctype>

// A window handle as Windows prints one for a screen saver: decimal digits,
// not 0, within the 32 bits that every handle fits in.
static bool parseHandle(const std::string& text, std::uint32_t* handle)
{
    if (text.empty())
        return false;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so value is below 2^32 before the next multiplication and the
        // 64 bits cannot overflow, however long the text is.
        if (value > 0xFFFFFFFFu)
            return false;
    }
    if (value == 0)
        return false;
    *handle = static_cast<std::uint32_t>(value);
    return true;
}

static SaverRequest bad(std::string error)
{
    SaverRequest request;
    request.action = SaverAction::badUsage;
    request.error = std::move(error);
    return request;
}

SaverRequest parseSaverArguments(const std::vector<std::string>& arguments)
{
    SaverRequest request;
    if (arguments.empty())
        return request;
    const std::string& first = arguments[0];
    // The length test comes first because it guards the indexing after it. "/c" and "/c:12" pass;
    // "/", "c" and "/cx" do not.
    if (first.size() < 2 || (first[0] != '/' && first[0] != '-') || (first.size() > 2 && first[2] != ':'))
        return bad("unknown argument '" + first + "'");
    // The cast keeps bytes above 127, as UTF-8 has them, from reaching tolower as negative values,
    // which it does not accept.
    switch (std::tolower(static_cast<unsigned char>(first[1]))) {
    case 'c':
        request.action = SaverAction::settings;
        break;
    case 'p':
        request.action = SaverAction::preview;
        break;
    case 's':
        request.action = SaverAction::fullScreen;
        break;
    case 'a':
        request.action = SaverAction::password;
        break;
    default:
        return bad("unknown argument '" + first + "'");
    }

    // The window, after the colon or as the next argument.
    bool hasWindow = false;
    std::string windowText;
    std::size_t used = 1;
    if (first.size() > 2) {
        hasWindow = true;
        // Position 3 is just past the colon. "/c:" yields an empty text that still counts as a
        // window, so parseHandle refuses it.
        windowText = first.substr(3);
    } else if (arguments.size() > 1) {
        hasWindow = true;
        windowText = arguments[1];
        used = 2;
    }
    // used is the number of arguments consumed so far: "/p 12 34" uses two and names "34", "/c:12
    // 34" uses one and names "34" too.
    if (used < arguments.size())
        return bad("unexpected argument '" + arguments[used] + "'");
    if (request.action == SaverAction::fullScreen && hasWindow)
        return bad("/s takes no window: '" + windowText + "'");
    if (hasWindow && !parseHandle(windowText, &request.window))
        return bad("not a window handle: '" + windowText + "'");
    if (request.action == SaverAction::preview && !hasWindow)
        return bad("/p needs the window to draw into");
    return request;
}

const char* saverUsageText()
{
    return "Tamberlo.scr, the Tamberlo screen saver, takes:\n"
           "\n"
           "  /s\t\tthe screen saver, full screen\n"
           "  /p HWND\tits preview inside the window HWND\n"
           "  /c[:HWND]\tits settings (also without an argument)\n"
           "\n"
           "HWND in decimal; '-' may stand for '/'.";
}
