/*
 * Finds the image folder named in the text of XScreenSaver's settings file. userChosenImageFolder
 * reads the whole file and hands its text to chosenImageFolder, which itself touches neither files
 * nor the environment. A failure on the way gives an empty string, the same answer as no choice.
 */
#include "app/saver_image_settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

static std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    // A character to keep exists by now, so the search from the end cannot fail.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

static bool isTrue(std::string value)
{
    for (char& c : value)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return value == "true" || value == "on" || value == "yes" || value == "1";
}

std::string chosenImageFolder(const std::string& settingsText, const std::string& home)
{
    // Judged only after the last line, so the two resources may come in either order; when one is
    // repeated, its last line wins.
    bool isChosen = false;
    std::string folder;
    std::istringstream lines(settingsText);
    for (std::string line; std::getline(lines, line);) {
        // Only the first colon separates, so a value may contain more of them.
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // Resource names as the X resource manager takes them: with or
        // without a leading "*" or "xscreensaver." before the name.
        std::string name = trimmed(line.substr(0, colon));
        for (const char* prefix : {"*", "xscreensaver.", "XScreenSaver."})
            if (name.rfind(prefix, 0) == 0)
                name = name.substr(std::string(prefix).size());
        const std::string value = trimmed(line.substr(colon + 1));
        if (name == "chooseRandomImages")
            isChosen = isTrue(value);
        else if (name == "imageDirectory")
            folder = value;
    }
    if (!isChosen || folder.empty())
        return {};
    // Only the "~" is replaced: with home "/home/u", "~/Pictures" becomes "/home/u/Pictures". A
    // form such as "~name/x" stays as written.
    if (folder == "~" || folder.rfind("~/", 0) == 0)
        folder = home + folder.substr(1);
    return folder;
}

std::string userChosenImageFolder()
{
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return {};
    std::ifstream file(std::string(home) + "/.xscreensaver");
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return chosenImageFolder(text.str(), home);
}
