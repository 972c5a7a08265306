/*
 * Turns the arguments into a StartRequest by way of one table, kOptions, which the parser, the
 * usage text and the list of accepted options share. Each argument is split into a name and a
 * value, its row is looked up, and the row's function writes into a LineParse or hands back an
 * error text. Where to draw is settled only after the last argument, so --root and --window-id may
 * come in either order. The first error ends the parse, and the request returned for it holds none
 * of the options read so far. Nothing is printed here: errors and usage go back as text.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdint>
#include <system_error>

// Reads digit by digit in base 10 or 16 and writes *id only on success, so a failure leaves the
// caller's value alone. "0x1F" gives 1 * 16 + 15 = 31, while "1F" fails because F is no decimal
// digit.
bool parseWindowId(const std::string& text, unsigned long* id)
{
    int base = 10;
    std::size_t start = 0;
    // A bare "0x" is too short to count as a prefix: it is read as decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        start = 2;
    }
    // Only an empty text gets caught here, since a prefix is skipped only when something follows
    // it.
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
        // Tested after each digit, so value is at most 0xFFFFFFFF before the next multiplication
        // and the 64-bit product cannot wrap, however long the text is.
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
    // At most two dashes come off: "---fps" leaves the name "-fps", which no row has.
    std::size_t dashes = 0;
    while (dashes < argument.size() && dashes < 2 && argument[dashes] == '-')
        ++dashes;
    // Refuses an argument without a dash, such as "fps" or an empty one, and one that is nothing
    // but dashes, "-" or "--".
    if (dashes == 0 || dashes == argument.size())
        return false;
    // The first '=' splits, so "--images=a=b" has the value "a=b". With "--images=" the value is
    // empty but still counts as given, which is why hasValue is reported apart from it.
    const std::size_t equals = argument.find('=', dashes);
    *name = argument.substr(dashes, equals == std::string::npos ? std::string::npos : equals - dashes);
    *hasValue = equals != std::string::npos;
    *value = *hasValue ? argument.substr(equals + 1) : std::string();
    return true;
}

// Digits only, no sign, at most `largest`.
static bool parseWholeNumber(const std::string& text, long long largest, long long* number)
{
    // Without this test an empty text would skip the loop and pass as 0.
    if (text.empty())
        return false;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        // Stopping at the first digit that passes the limit also keeps value from overflowing on a
        // long run of digits, as the limits used in the table are far below the type's range.
        if (value > largest)
            return false;
    }
    *number = value;
    return true;
}

// A decimal number, with a point or, as a settings panel in a comma locale
// may write it, a comma; nothing before or after it.
static bool parseDecimal(std::string text, double* number)
{
    // Works on its own copy of the text and replaces the first comma alone: "1,5" reads as 1.5,
    // but "1,2,3" becomes "1.2,3" and fails below because ",3" is left over.
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos)
        text[comma] = '.';
    // from_chars would accept a leading minus, "inf" and "nan" as well; asking for a digit or a
    // point first shuts them out.
    if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.'))
        return false;
    const char* end = text.data() + text.size();
    // from_chars expects a point whatever the locale, hence the comma's replacement above.
    const std::from_chars_result read = std::from_chars(text.data(), end, *number);
    // Both tests are needed: "2x" reads without an error but stops before the end. By then *number
    // already holds 2, so callers may use it only when the result is true.
    return read.ec == std::errc() && read.ptr == end;
}

namespace {

// The request as the arguments build it; where to draw is settled at the end.
struct LineParse {
    StartRequest request;
    bool wantsRoot = false;
    // Kept apart from the text because "--window-id=" gives an empty text, which has to be refused
    // and not mistaken for an absent option.
    bool hasWindowId = false;
    // Stays unparsed until the loop is over, so of several --window-id values only the last has to
    // be a valid id.
    std::string windowIdText;
};

// What an option does to the parse; the text of what is wrong with its
// value, or empty.
using ApplyOption = std::string (*)(LineParse& parse, const std::string& value);

// A row's valueName decides both whether the parser takes a value and how the usage spells the
// option. A row without help is listed by usageText among those accepted without effect, so an
// option that does something needs a help text.
struct OptionRow {
    const char* name;
    const char* valueName;  // null: the option takes no value
    ApplyOption apply;
    const char* help;       // null: accepted with no effect, as display modes accept it
};

// The parser still takes the value of such an option when its row names one: "--geometry 100x100
// --fps" passes over the size and goes on at --fps.
std::string noEffect(LineParse&, const std::string&)
{
    return {};
}

// The table's order is the order of the usage text and of acceptedOptions. Names must stay unique,
// since a lookup ends at the first match. The lambdas capture nothing, as ApplyOption is a plain
// function pointer, and work on the LineParse they are given. A line break inside a help text
// starts a new line that usageText indents.
const OptionRow kOptions[] = {
    {"window", nullptr, noEffect, "its own window, as without options"},
    {"root", nullptr,
     [](LineParse& parse, const std::string&) {
         parse.wantsRoot = true;
         return std::string();
     },
     "draw into the window named by XSCREENSAVER_WINDOW, or\n"
     "into the root window when that is not set (screen-saver\n"
     "mode)"},
    {"window-id", "ID",
     [](LineParse& parse, const std::string& value) {
         parse.hasWindowId = true;
         parse.windowIdText = value;
         return std::string();
     },
     "draw into the X window ID, hexadecimal (0x...) or\n"
     "decimal"},
    {"fps", nullptr,
     [](LineParse& parse, const std::string&) {
         parse.request.options.showFps = true;
         return std::string();
     },
     "show the frame rate, bottom left"},
    {"no-fps", nullptr,
     [](LineParse& parse, const std::string&) {
         parse.request.options.showFps = false;
         return std::string();
     },
     "no frame rate (the default)"},
    {"delay", "MICROSECONDS",
     [](LineParse& parse, const std::string& value) {
         long long microseconds = 0;
         // A delay of 0 passes this test and goes to targetFpsForDelay like any other. As the help
         // puts it, 50000 asks for 1,000,000 / 50000 = 20 frames a second.
         if (!parseWholeNumber(value, 100000000, &microseconds))
             return "--delay wants a whole number of microseconds: '" + value + "'";
         parse.request.options.targetFps = targetFpsForDelay(microseconds);
         return std::string();
     },
     "pace the frames at 1,000,000 / MICROSECONDS a second,\n"
     "kept within 5 to 60 (without it: 24 a second)"},
    {"speed", "X",
     [](LineParse& parse, const std::string& value) {
         double speed = 0.0;
         // Both ends of the range are allowed. The message and the help spell the limits out, so a
         // change to kSlowestSpeed or kFastestSpeed has to be repeated in both.
         if (!parseDecimal(value, &speed) || !(speed >= kSlowestSpeed && speed <= kFastestSpeed))
             return "--speed wants a number from 0.25 to 4: '" + value + "'";
         parse.request.options.speed = speed;
         return std::string();
     },
     "run the scene X times as fast, 0.25 to 4 (without it:\n"
     "1): its sky, clouds, sprites, drift, glides and\n"
     "switches; the frame rate stays"},
    {"reflections", "N",
     [](LineParse& parse, const std::string& value) {
         long long count = 0;
         // The 1000 merely bounds the reading; the second test sets the real range. 0 lies below 4
         // and has to be let through by name: 0, 4 and 60 pass, 3 and 61 fail.
         if (!parseWholeNumber(value, 1000, &count) || (count != 0 && (count < 4 || count > 60)))
             return "--reflections wants 0 or a count from 4 to 60: '" + value + "'";
         parse.request.options.reflections = static_cast<int>(count);
         return std::string();
     },
     "start at N reflections, 4 to 60, and keep them (the\n"
     "keys still change them); 0, as without it: they change\n"
     "by themselves"},
    {"mirrored", nullptr,
     [](LineParse& parse, const std::string&) {
         parse.request.options.startsMirrored = true;
         return std::string();
     },
     "start in the mirrored display, without the fly-through"},
    {"renderer", "RENDERER",
     [](LineParse& parse, const std::string& value) {
         // The parser fills the request's field directly. Whatever a failed call leaves there is
         // dropped, because an error returns a fresh request.
         if (!parseRendererChoice(value.c_str(), &parse.request.options.renderer))
             return "--renderer wants gl, cpu or auto: '" + value + "'";
         return std::string();
     },
     "gl: draw with GL; cpu: on the CPU, without GL; auto\n"
     "(the default): on the CPU where GL is a software\n"
     "rasteriser or none can be had"},
    {"images", "PATH",
     [](LineParse& parse, const std::string& value) {
         if (value.empty())
             return std::string("--images wants a picture or a folder");
         parse.request.options.imagesPath = value;
         // Takes back an earlier --no-images, just as that option clears an earlier path, so the
         // later of the two wins.
         parse.request.options.refusesImages = false;
         return std::string();
     },
     "cut the sprites from the JPEG or PNG picture PATH, or\n"
     "from the pictures of the folder PATH and its\n"
     "subfolders, one after another in a random order"},
    {"image-seconds", "S",
     [](LineParse& parse, const std::string& value) {
         long long seconds = 0;
         // Text that is no whole number and a number outside the limits get the same message,
         // which repeats the values of the two constants.
         if (!parseWholeNumber(value, 100000, &seconds) || seconds < kShortestImageSeconds ||
             seconds > kLongestImageSeconds)
             return "--image-seconds wants a number of seconds from 5 to 3600: '" + value + "'";
         parse.request.options.imageSeconds = static_cast<int>(seconds);
         return std::string();
     },
     "show each picture of a folder S seconds, 5 to 3600\n"
     "(without it: 60)"},
    {"no-images", nullptr,
     [](LineParse& parse, const std::string&) {
         parse.request.options.imagesPath.clear();
         // An empty path alone would look the same as neither option being given; the flag tells a
         // refusal from silence.
         parse.request.options.refusesImages = true;
         return std::string();
     },
     "the designed ornaments, whatever XScreenSaver's image\n"
     "settings say (a display mode follows them without it)"},
    {"mono", nullptr, noEffect, nullptr},
    {"install", nullptr, noEffect, nullptr},
    {"noinstall", nullptr, noEffect, nullptr},
    {"visual", "VISUAL", noEffect, nullptr},
    {"pair", nullptr, noEffect, nullptr},
    {"display", "DISPLAY",
     [](LineParse& parse, const std::string& value) {
         // An empty display in the request is what a run without this option has, so an empty
         // value is refused here instead of being silently ignored.
         if (value.empty())
             return std::string("--display wants the name of an X display, such as ':0'");
         parse.request.display = value;
         return std::string();
     },
     "the X display to draw on, in place of DISPLAY's"},
    // The X toolkit's own, which display modes built on it take.
    {"geometry", "GEOMETRY", noEffect, nullptr},
    {"name", "NAME", noEffect, nullptr},
    {"title", "TITLE", noEffect, nullptr},
    {"xrm", "RESOURCE", noEffect, nullptr},
    {"sync", nullptr, noEffect, nullptr},
    {"synchronous", nullptr, noEffect, nullptr},
    {"bg", "COLOUR", noEffect, nullptr},
    {"background", "COLOUR", noEffect, nullptr},
    {"fg", "COLOUR", noEffect, nullptr},
    {"foreground", "COLOUR", noEffect, nullptr},
    {"iconic", nullptr, noEffect, nullptr},
    {"help", nullptr,
     [](LineParse& parse, const std::string&) {
         parse.request.action = StartAction::printUsage;
         return std::string();
     },
     "show this text"},
    {"version", nullptr,
     [](LineParse& parse, const std::string&) {
         parse.request.action = StartAction::printVersion;
         return std::string();
     },
     "show the version"},
};

// Matches the whole name, case included, with no abbreviations: "image" finds nothing. The pointer
// leads into the static table and stays valid, and null means the name is unknown.
const OptionRow* findOption(const std::string& name)
{
    for (const OptionRow& row : kOptions) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

}  // namespace

// Builds a new request, so a failed parse hands back default options and not a half-filled set.
static StartRequest failure(StartAction action, std::string error)
{
    StartRequest request;
    request.action = action;
    request.error = std::move(error);
    return request;
}

// The arguments must not include the program's own name, since the first element is already read
// as an option.
StartRequest parseCommandLine(const std::vector<std::string>& arguments, const char* saverWindow)
{
    LineParse parse;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string name, value;
        bool hasValue = false;
        if (!splitOption(argument, &name, &value, &hasValue))
            return failure(StartAction::badUsage, "unexpected argument '" + argument + "'");
        const OptionRow* row = findOption(name);
        if (row == nullptr)
            return failure(StartAction::badUsage, "unknown option '" + argument + "'");
        // "--fps=1" is an error; the value is not quietly dropped.
        if (row->valueName == nullptr && hasValue)
            return failure(StartAction::badUsage, "option '" + name + "' takes no value");
        if (row->valueName != nullptr && !hasValue) {
            if (i + 1 == arguments.size())
                return failure(StartAction::badUsage, "option '" + argument + "' needs a value (" +
                                                          row->valueName + ")");
            // The next argument is taken whatever it looks like, so "--images --fps" makes "--fps"
            // the path. Moving i on keeps the loop from reading it again as an option.
            value = arguments[++i];
        }
        const std::string error = row->apply(parse, value);
        if (!error.empty())
            return failure(StartAction::badValue, error);
        // Leaves at once, so "--version --bogus" gives the version, while "--bogus --version" has
        // already failed at the unknown option.
        if (parse.request.action == StartAction::printUsage || parse.request.action == StartAction::printVersion)
            return parse.request;
    }

    StartRequest& request = parse.request;
    // Names where the id text came from, so that the error message points at the option or at the
    // variable.
    const char* source = "--window-id";
    // An empty variable counts as unset, and --root then falls through to the root window.
    if (!parse.hasWindowId && parse.wantsRoot && saverWindow != nullptr && saverWindow[0] != '\0') {
        parse.hasWindowId = true;
        parse.windowIdText = saverWindow;
        source = "XSCREENSAVER_WINDOW";
    }
    // An unreadable id is an error even when it comes from the variable; it does not fall back to
    // the root window.
    if (parse.hasWindowId) {
        if (!parseWindowId(parse.windowIdText, &request.windowId))
            return failure(StartAction::badValue,
                           std::string(source) + " is not a window id: '" + parse.windowIdText + "'");
        request.action = StartAction::givenWindow;
    } else if (parse.wantsRoot) {
        request.action = StartAction::rootWindow;
    }
    // When neither a window id nor --root was given, the action is still its default, ownWindow.
    // --window changes nothing, so "--root --window" draws into the root window.
    return request;
}

// Includes the rows that are accepted without effect; a null valueName becomes an empty string.
std::vector<OptionName> acceptedOptions()
{
    std::vector<OptionName> names;
    for (const OptionRow& row : kOptions)
        names.push_back({row.name, row.valueName != nullptr ? row.valueName : ""});
    return names;
}

// Gives the form the usage shows, such as "--delay MICROSECONDS" or "--fps".
static std::string spelled(const OptionRow& row)
{
    std::string text = std::string("--") + row.name;
    if (row.valueName != nullptr)
        text += std::string(" ") + row.valueName;
    return text;
}

// "  a, b, c", broken after a comma wherever a line would pass 79 columns.
static std::string listedInLines(const std::vector<std::string>& items)
{
    // Each line starts as one space and every item puts another before itself, which makes the
    // indent of two.
    std::string text, line(1, ' ');
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
        // The 1 is the space before the item, and the item already holds its comma, so the comma
        // counts too. A line of 70 columns still takes an item of 8, for 79 in all, but not one of
        // 9.
        if (line.size() + 1 + item.size() > 79) {
            text += line;
            text += '\n';
            line.assign(1, ' ');
        }
        line += ' ';
        line += item;
    }
    // The last line comes without a line break; usageText adds it.
    return text + line;
}

std::string usageText(const char* program)
{
    constexpr std::size_t kHelpColumn = 24;
    std::string text = std::string("Usage: ") + program +
                       " [--window | --root | --window-id ID] [OPTION...]\n"
                       "A real-time OpenGL kaleidoscope. Without options it opens its own full-screen\n"
                       "window and is steered from the keyboard.\n"
                       "\n";
    // Rows without help are gathered during the loop and listed together after the options that
    // act.
    std::vector<std::string> ignored;
    for (const OptionRow& row : kOptions) {
        if (row.help == nullptr) {
            ignored.push_back(spelled(row));
            continue;
        }
        // The closing space keeps a gap before the help: a spelled option of up to 21 characters,
        // with 2 before and 1 after, just fits the 24 columns.
        std::string line = "  " + spelled(row) + " ";
        // A long name has its help on the next line.
        if (line.size() > kHelpColumn)
            line += "\n";
        // After a line break the columns start again, so 24 spaces go on top of the length;
        // otherwise the line is filled up to 24. "  --delay MICROSECONDS " has 23 characters and
        // gets one more.
        line.resize(line.size() > kHelpColumn ? line.size() + kHelpColumn : kHelpColumn, ' ');
        text += line;
        // Copied character by character so that each line break in the help can be followed by the
        // indent, keeping later lines under the first.
        for (const char* c = row.help; *c != '\0'; ++c) {
            text += *c;
            if (*c == '\n')
                text += std::string(kHelpColumn, ' ');
        }
        text += '\n';
    }
    return text + "\n"
                  "Accepted without effect, as display modes accept them (a TrueColor GL\n"
                  "program chooses its own visual and colours; its window's place, name and\n"
                  "resources are the screen saver's or its own):\n" +
           listedInLines(ignored) + "\n"
           "\n"
           "Options may also be written with one dash, and a value after '='. In\n"
           "screen-saver mode no key acts; SIGTERM, SIGINT or SIGHUP ends it, by that\n"
           "signal.\n"
           "\n"
           "Keys, in its own window:\n"
           "  Esc                   quit\n"
           "  F1                    full screen or a framed window\n"
           "  T                     show or hide the information overlay\n"
           "  P                     save the frame as snap_WWW_x_HHH_N.png in the working\n"
           "                        directory\n"
           "  Left, Right           fewer or more reflections, 4 to 60, in fine steps:\n"
           "                        a tenth of a reflection up to 12, a seventh of a\n"
           "                        degree above; held, they sweep\n"
           "  1 to 9, 0             glide to 10, 14, ... 46 reflections\n"
           "  Up                    switch between the fly-through and the mirrored display\n"
           "  Down                  fresh sprites (with --images, the next picture too)\n"
           "  M                     mirrors off or on\n";
}
