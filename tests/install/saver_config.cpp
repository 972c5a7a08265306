/*
 * Queries the settings panel's XML by running xmllint through a shell pipe and turns its controls
 * into argument lines. Every lookup and count goes through configXPath, so each one starts its own
 * process. A failed query comes back as empty text, which a count reads as zero, so an unreadable
 * file yields no arguments rather than an error.
 */
#include "saver_config.h"

#include <cstdio>
#include <sstream>

std::string configXPath(const std::string& expression)
{
    const std::string command = "xmllint --xpath '" + expression + "' '" TAMBERLO_CONFIG "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    if (pipe == nullptr)
        return text;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, count);
    pclose(pipe);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

static int countOf(const std::string& path)
{
    // The leading zero keeps std::stoi from throwing on empty text: "" becomes "0", and "3"
    // becomes "03", still 3.
    return std::stoi("0" + configXPath("count(" + path + ")"));
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> found;
    for (std::string word; in >> word;)
        found.push_back(word);
    return found;
}

std::vector<std::string> controlArguments()
{
    std::vector<std::string> found;
    for (int i = 1; i <= countOf("//number"); ++i) {
        // The parentheses number the elements across the whole document; //number[2] would mean
        // the second one within each parent.
        const std::string element = "(//number)[" + std::to_string(i) + "]";
        const std::string arg = configXPath("string(" + element + "/@arg)");
        for (const char* value : {"low", "high", "default"}) {
            std::string line = arg;
            const size_t mark = line.find('%');
            // "--fps %" with a value of 30 becomes "--fps 30"; only the first % is replaced.
            if (mark != std::string::npos)
                line.replace(mark, 1, configXPath("string(" + element + "/@" + value + ")"));
            found.push_back(line);
        }
    }
    for (const char* kind : {"boolean", "option"}) {
        for (int i = 1; i <= countOf(std::string("//") + kind); ++i) {
            const std::string element = std::string("(//") + kind + ")[" + std::to_string(i) + "]";
            for (const char* attribute : {"arg-set", "arg-unset"}) {
                const std::string line = configXPath("string(" + element + "/@" + attribute + ")");
                if (!line.empty())
                    found.push_back(line);
            }
        }
    }
    return found;
}

