/*
 * Reads values out of Wine's registry files line by line, with no Wine process involved.
 * forEachValue() finds the sections whose unescaped name matches the key and hands each name and
 * its raw data to a visitor; the two public functions are thin visitors over it. unquote() undoes
 * the escapes in section names, value names and string data alike. A file that cannot be opened
 * reads as one without the key.
 */
#include "wine_registry.h"

#include <algorithm>
#include <cctype>
#include <fstream>

static std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Encodes one code of up to four hex digits as one to three bytes: 0xE9 becomes C3 A9, and 0x2665
// becomes E2 99 A5.
static void appendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A quoted string from its opening quote on, Wine's escapes undone: \\, \",
// \n and friends, \xHHHH for what is not printable ASCII. *end is past the
// closing quote.
static std::string unquote(const std::string& text, size_t start, size_t* end)
{
    std::string out;
    size_t i = start + 1;
    while (i < text.size() && text[i] != '"') {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i++];
            continue;
        }
        const char escaped = text[i + 1];
        i += 2;
        if (escaped == 'x') {
            unsigned code = 0;
            int digits = 0;
            // Takes at most four digits and stops early at the first character that is not one, so
            // a shorter escape is read too.
            while (digits < 4 && i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
                code = code * 16 + std::stoul(std::string(1, text[i]), nullptr, 16);
                ++i;
                ++digits;
            }
            appendUtf8(out, code);
        } else if (escaped == 'n') {
            out += '\n';
        } else if (escaped == 'r') {
            out += '\r';
        } else if (escaped == 't') {
            out += '\t';
        } else if (escaped == '0') {
            out += '\0';
        } else {
            // Covers the escaped backslash and quote; an escape not known here gives its own
            // character.
            out += escaped;
        }
    }
    *end = i + 1;
    return out;
}

// Calls visit(name, data) for each line of the key's section; stops early
// when it returns true. False when the key is not there.
template <typename Visit>
static bool forEachValue(const std::string& file, const std::string& key, Visit visit)
{
    std::ifstream in(file);
    std::string line;
    bool inside = false, found = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // The heading goes on with a time after "] ", so that pair is looked for first and a
            // lone ']' inside a key name does not cut it short.
            size_t end = line.find("] ");
            if (end == std::string::npos)
                end = line.rfind(']');
            // Section names escape backslashes as strings do.
            size_t unused = 0;
            // Quotes are put round the name because unquote() expects to start on one:
            // [Software\\Tamberlo] becomes Software\Tamberlo.
            const std::string name = unquote("\"" + line.substr(1, end - 1) + "\"", 0, &unused);
            // Worked out anew at every heading, so the next section ends this one, while found
            // remembers that the key was seen.
            inside = lower(name) == lower(key);
            found = found || inside;
            continue;
        }
        if (!inside || line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        std::string name;
        size_t equals = 0;
        // The default value has no quoted name; name stays empty, which is how callers ask for it.
        if (line[0] == '@') {
            equals = 1;
        } else if (line[0] == '"') {
            name = unquote(line, 0, &equals);
        } else {
            continue;
        }
        // Without a closing quote, unquote() leaves equals past the end of the line, so the length
        // has to be checked before the character is read.
        if (equals >= line.size() || line[equals] != '=')
            continue;
        if (visit(name, line.substr(equals + 1)))
            return true;
    }
    return found;
}

bool registryFileHasKey(const std::string& file, const std::string& key)
{
    // The visitor never stops the walk, so the result is whether the section was found, even when
    // it holds no values.
    return forEachValue(file, key, [](const std::string&, const std::string&) { return false; });
}

std::optional<std::string> registryFileValue(const std::string& file, const std::string& key,
                                             const std::string& name)
{
    std::optional<std::string> value;
    forEachValue(file, key, [&](const std::string& valueName, const std::string& data) {
        if (lower(valueName) != lower(name))
            return false;
        size_t end = 0;
        // Data such as str(2):"..." has its ':' at 6, so unquoting starts at the quote at 7.
        if (!data.empty() && data[0] == '"')
            value = unquote(data, 0, &end);
        else if (data.rfind("str(", 0) == 0 && data.find(":\"") != std::string::npos)
            value = unquote(data, data.find(":\"") + 1, &end);
        else
            value = data;
        return true;
    });
    return value;
}
