#include "tools/frame_path.h"

#include <cctype>
#include <string>

namespace {

// Where the conversion starts and ends (one past its 'd'); npos when the
// path has none or anything else that printf would read.
bool findConversion(const std::string& path, size_t* start, size_t* end)
{
    bool found = false;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%')
            continue;
        if (i + 1 < path.size() && path[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < path.size() && std::isdigit(static_cast<unsigned char>(path[j])) && j - i <= 2)
            ++j;
        if (found || j >= path.size() || path[j] != 'd')
            return false;
        found = true;
        *start = i;
        *end = j + 1;
        i = j;
    }
    return found;
}

std::string unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
            ++i;
    }
    return out;
}

}  // namespace

bool isNumberedPath(const std::string& path)
{
    size_t start = 0, end = 0;
    return findConversion(path, &start, &end);
}

std::string numberedPath(const std::string& pattern, int number)
{
    size_t start = 0, end = 0;
    if (!findConversion(pattern, &start, &end))
        return pattern;
    // Frame numbers are never negative; width up to two digits, 0 for zero fill.
    const std::string flags = pattern.substr(start + 1, end - start - 2);
    const bool zeroFill = !flags.empty() && flags[0] == '0';
    const size_t width = flags.empty() ? 0 : std::stoul(flags);
    std::string digits = std::to_string(number);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), zeroFill ? '0' : ' ');
    return unescaped(pattern.substr(0, start)) + digits + unescaped(pattern.substr(end));
}

bool isStreamPath(const std::string& path)
{
    return path == "-" || (path.size() > 4 && path.compare(path.size() - 4, 4, ".y4m") == 0);
}
