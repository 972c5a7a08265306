/*
 * Finds, reads and extends the list of display modes in preferences text without disturbing the
 * lines around it. splitLines cuts the text into lines, resourcesOf groups them into resources by
 * line number, and programsOf picks the list; valueOf, entriesOf and programOf then take its value
 * apart down to a program's file name. Changes are made on the lines themselves, not on the parsed
 * value, and joinLines puts them together again. Line numbers in a Resource hold only until lines
 * are inserted before or within it.
 */
#include "preferences.h"

#include <optional>
#include <vector>

namespace {

struct Text {
    std::vector<std::string> lines;  // without their line ends
    bool endsInNewline = true;
};

// Remembers whether the last line had its newline, so that joinLines gives back the same text:
// "a\nb" becomes two lines with endsInNewline false, and an empty text no lines at all.
Text splitLines(const std::string& text)
{
    Text split;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            split.lines.push_back(text.substr(start));
            split.endsInNewline = false;
            break;
        }
        split.lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return split;
}

std::string joinLines(const Text& text)
{
    std::string joined;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        joined += text.lines[i];
        if (i + 1 < text.lines.size() || text.endsInNewline)
            joined += '\n';
    }
    return joined;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& text)
{
    size_t start = 0, end = text.size();
    while (start < end && isSpace(text[start]))
        ++start;
    while (end > start && isSpace(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

// An escaped backslash (`\\`) at the end goes on no further.
bool goesOn(const std::string& line)
{
    // Counts the backslashes at the end of the line. A list line such as `GL: a \n\` ends in one
    // and goes on; one ending in `\n` ends in the letter n and does not.
    size_t backslashes = 0;
    while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

bool isCommentOrBlank(const std::string& line)
{
    const std::string text = trimmed(line);
    return text.empty() || text[0] == '!' || text[0] == '#';
}

struct Resource {
    std::string name;  // as written: "*programs", "XScreenSaver.bourneShell"
    size_t first = 0;  // its lines, first to last
    size_t last = 0;
};

std::vector<Resource> resourcesOf(const Text& text)
{
    std::vector<Resource> resources;
    const std::vector<std::string>& lines = text.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Tested only where a resource may start: a line starting with `!` inside a continued
        // value belongs to that value.
        if (isCommentOrBlank(lines[i]))
            continue;
        Resource resource;
        resource.first = i;
        // Moves `i` itself, so that continuation lines are not taken for resources of their own. A
        // file that ends in a backslash ends the resource at its last line.
        while (goesOn(lines[i]) && i + 1 < lines.size())
            ++i;
        resource.last = i;
        const size_t colon = lines[resource.first].find(':');
        // Kept resources thus have a colon in their first line, which valueOf, withProgram and
        // preferencesFromDefaults rely on.
        if (colon == std::string::npos)
            continue;
        resource.name = trimmed(lines[resource.first].substr(0, colon));
        resources.push_back(resource);
    }
    return resources;
}

// The name without what makes it apply to XScreenSaver alone; empty where
// it has more parts than one.
std::string simpleName(std::string name)
{
    // "*programs" gives "programs" and "XScreenSaver.bourneShell" gives "bourneShell", while
    // "*Dialog.bodyFont" still has a dot and gives the empty string.
    if (!name.empty() && name[0] == '*')
        name.erase(0, 1);
    for (const char* owner : {"XScreenSaver.", "xscreensaver."}) {
        const std::string prefix = owner;
        if (name.compare(0, prefix.size(), prefix) == 0)
            name.erase(0, prefix.size());
    }
    return name.find_first_of(".*") == std::string::npos ? name : std::string();
}

// The last wins, as it does when XScreenSaver reads the file.
std::optional<Resource> programsOf(const Text& text)
{
    std::optional<Resource> found;
    for (const Resource& resource : resourcesOf(text)) {
        if (simpleName(resource.name) == "programs")
            found = resource;
    }
    return found;
}

// The value of the resource up to and including line `upTo`, the lines
// joined where they go on.
std::string valueOf(const Text& text, const Resource& resource, size_t upTo)
{
    std::string value;
    for (size_t i = resource.first; i <= upTo; ++i) {
        std::string line = text.lines[i];
        // Drops the name and its colon. Only the first colon counts, as commands and visuals may
        // hold more.
        if (i == resource.first)
            line.erase(0, line.find(':') + 1);
        if (goesOn(line))
            line.pop_back();
        value += line;
    }
    return value;
}

std::vector<std::string> entriesOf(const std::string& value)
{
    std::vector<std::string> entries;
    size_t start = 0;
    while (start <= value.size()) {
        // Looks for the two characters backslash and n, not a line break. `a \n b \n` gives "a"
        // and "b"; the empty piece after the last separator is dropped.
        size_t end = value.find("\\n", start);
        if (end == std::string::npos)
            end = value.size();
        const std::string entry = trimmed(value.substr(start, end - start));
        if (!entry.empty())
            entries.push_back(entry);
        // Without a further separator `end` is the size, so this passes it and ends the loop.
        start = end + 2;
    }
    return entries;
}

// Whether the value so far ends where a new entry may start.
bool endsAnEntry(const std::string& value)
{
    const std::string text = trimmed(value);
    return text.empty() || (text.size() >= 2 && text.compare(text.size() - 2, 2, "\\n") == 0);
}

// The file name of an entry's program, and whether it is switched off.
std::string programOf(std::string entry, bool& disabled)
{
    disabled = !entry.empty() && entry[0] == '-';
    if (disabled)
        entry = trimmed(entry.substr(1));
    // A visual ("GL:", "default:") before the command.
    const size_t space = entry.find_first_of(" \t");
    const size_t colon = entry.find(':');
    // The colon must come before the first blank and the first slash, or it belongs to the command
    // or its path, as in `/opt/a:b/show`.
    if (colon != std::string::npos && colon < space && entry.find('/') > colon)
        entry = trimmed(entry.substr(colon + 1));
    // A quoted name of its own before the command.
    if (!entry.empty() && entry[0] == '"') {
        const size_t close = entry.find('"', 1);
        // A quote that is never closed leaves no command, and so an empty program name.
        entry = close == std::string::npos ? std::string() : trimmed(entry.substr(close + 1));
    }
    const std::string command = entry.substr(0, entry.find_first_of(" \t"));
    return command.substr(command.rfind('/') == std::string::npos ? 0 : command.rfind('/') + 1);
}

}  // namespace

// A list with an empty value counts too: only the resource's presence matters.
bool hasProgramList(const std::string& preferences)
{
    return programsOf(splitLines(preferences)).has_value();
}

Listed programListed(const std::string& preferences, const std::string& program)
{
    const Text text = splitLines(preferences);
    const std::optional<Resource> list = programsOf(text);
    if (!list)
        return Listed::no;
    // The first entry with this file name decides, even if a later one is switched the other way.
    for (const std::string& entry : entriesOf(valueOf(text, *list, list->last))) {
        bool disabled = false;
        if (programOf(entry, disabled) == program)
            return disabled ? Listed::disabled : Listed::enabled;
    }
    return Listed::no;
}

std::string withProgram(const std::string& preferences, const std::string& entry, const std::string& defaults)
{
    Text text = splitLines(preferences);
    std::optional<Resource> list = programsOf(text);
    if (!list) {
        // The blank line sets the list apart, and also closes a last resource that ends in a
        // backslash, which would otherwise swallow the list's first line.
        if (!text.lines.empty() && !trimmed(text.lines.back()).empty())
            text.lines.push_back("");
        Resource added;
        added.first = text.lines.size();
        const Text system = splitLines(defaults);
        if (const std::optional<Resource> theirs = programsOf(system)) {
            for (size_t i = theirs->first; i <= theirs->last; ++i)
                text.lines.push_back(system.lines[i]);
            std::string& head = text.lines[added.first];
            // The copied name may be "*programs"; everything from the colon on stays as written.
            head = "programs" + head.substr(head.find(':'));
        } else {
            text.lines.push_back("programs:");
        }
        added.last = text.lines.size() - 1;
        text.endsInNewline = true;
        list = added;
    }

    const std::string line = "  " + entry + " \\n";
    const std::string& last = text.lines[list->last];
    // Where the new line goes: after the list's last line, unless a blank line closes the list.
    size_t at = list->last + 1;
    std::string inserted;
    if (goesOn(last)) {
        // The file ends inside the list.
        inserted = (endsAnEntry(valueOf(text, *list, list->last)) ? "" : "\\n") + line;
    } else if (list->last > list->first && trimmed(last).empty()) {
        // XScreenSaver's own way: a blank line closes the list.
        at = list->last;
        inserted = (endsAnEntry(valueOf(text, *list, list->last - 1)) ? "" : "\\n") + line + "\\";
    } else {
        // The old last line must now go on: `GL: a \n` becomes `GL: a \n\`, and `GL: a` becomes
        // `GL: a \n\`, so that the two entries do not run together.
        text.lines[list->last] += endsAnEntry(valueOf(text, *list, list->last)) ? "\\" : " \\n\\";
        inserted = line;
    }
    text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(at), inserted);
    // A new last line gets its newline even if the file had none before.
    if (at == text.lines.size() - 1)
        text.endsInNewline = true;
    return joinLines(text);
}

std::string preferencesFromDefaults(const std::string& defaults, const std::string& header)
{
    const Text system = splitLines(defaults);
    Text made = splitLines(header);
    made.lines.push_back("");
    for (const Resource& resource : resourcesOf(system)) {
        const std::string name = simpleName(resource.name);
        // Names with several parts come back empty from simpleName and are left out. Comments of
        // the defaults are not carried over either, since resourcesOf skips them.
        if (name.empty())
            continue;
        if (name == "programs")
            made.lines.push_back("");
        const std::string& head = system.lines[resource.first];
        made.lines.push_back(name + head.substr(head.find(':')));
        for (size_t i = resource.first + 1; i <= resource.last; ++i)
            made.lines.push_back(system.lines[i]);
    }
    made.endsInNewline = true;
    return joinLines(made);
}
