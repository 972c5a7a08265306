// XScreenSaver's own settings panel for the display mode, driven from the
// keyboard as a user without a mouse would: what its controls write into
// ~/.xscreensaver is what the daemon then runs.
#include "on_test_display.h"
#include "unprivileged.h"
#include "waiting.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a shell command prints, as text.
std::string output(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    if (pipe == nullptr)
        return text;
    char buffer[4096];
    for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, count);
    pclose(pipe);
    return text;
}

// The visible windows of that name, oldest first.
std::vector<std::string> windowsNamed(const std::string& name)
{
    std::istringstream ids(output("xdotool search --onlyvisible --name '" + name + "' 2>/dev/null"));
    std::vector<std::string> found;
    for (std::string id; ids >> id;)
        found.push_back(id);
    return found;
}

bool keys(const std::string& window, const std::string& keys)
{
    return std::system(("xdotool windowfocus --sync " + window + " key --delay 150 " + keys).c_str()) == 0;
}

// The display mode's entry in the programs list, its continued lines
// joined and its blanks one space each.
std::string modeEntry(const UnprivilegedHome& home)
{
    const std::string text = home.text(".xscreensaver");
    const size_t start = text.find(home.program());
    if (start == std::string::npos)
        return {};
    std::istringstream words(text.substr(start, text.find("\\n", start) - start));
    std::string entry;
    for (std::string word; words >> word;)
        if (word != "\\")
            entry += word + " ";
    return entry;
}

std::vector<std::string> commandLineOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> words;
    for (std::string word; std::getline(file, word, '\0');)
        words.push_back(word);
    return words;
}

class SaverPanel : public OnTestDisplay {};

TEST_F(SaverPanel, TheSpeedSliderPutsSpeedOnTheLineTheDaemonRuns)
{
    UnprivilegedHome home;
    // The panel reads the descriptions from XScreenSaver's own folder only:
    // ours, as this tree has it, is put there beside the installed ones in a
    // mount namespace of the panel's own.
    const std::string config = home.path() + "/config";
    ASSERT_EQ(std::system(("mkdir -p '" + config + "' && cp /usr/share/xscreensaver/config/*.xml '" + config +
                           "/' && cp '" TAMBERLO_CONFIG "' '" + config + "/' && chmod -R a+rX '" + config + "'")
                              .c_str()),
              0);
    if (home.run({"unshare", "-Urm", "true"}) != 0)
        GTEST_SKIP() << "no user and mount namespaces here to show the panel our description in";
    const pid_t daemon = home.startXScreenSaver("--root");
    ASSERT_NE(daemon, 0) << home.text("xscreensaver.log");
    const pid_t panel = home.start(
        {"unshare", "-Urm", "sh", "-c",
         "mount --bind \"$0\" /usr/share/xscreensaver/config && exec xscreensaver-settings", config},
        {}, "settings.log");

    // The main window comes first, named after the mode it shows.
    std::string main;
    ASSERT_TRUE(waitUntil(30.0, [&] {
        const std::vector<std::string> found = windowsNamed("Tamberlo Settings");
        if (!found.empty())
            main = found[0];
        return !found.empty();
    })) << home.text("settings.log");

    // The first control of the panel is the frame rate, the next the speed;
    // back past the first the last is Save.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {{"End", "--speed 4"}, {"Home", "--speed 0.25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(keys(main, "alt+s"));
        std::string dialog;
        ASSERT_TRUE(waitUntil(30.0, [&] {
            const std::vector<std::string> found = windowsNamed("Tamberlo Settings");
            if (found.size() == 2)
                dialog = found[1];
            return found.size() == 2;
        })) << "no settings panel\n" << home.text("settings.log");
        ASSERT_TRUE(keys(dialog, std::string("Tab ") + c.key + " shift+Tab shift+Tab Return"));
        EXPECT_TRUE(waitUntil(30.0, [&] {
            return modeEntry(home).find(std::string(c.value) + " ") != std::string::npos;
        })) << home.text(".xscreensaver") << "\n" << home.text("settings.log");
        EXPECT_TRUE(waitUntil(30.0, [&] { return windowsNamed("Tamberlo Settings").size() == 1; }));
    }

    // The daemon runs the mode with what the panel saved.
    ASSERT_EQ(home.run({"xscreensaver-command", "-activate"}), 0);
    const std::vector<pid_t> modes = waitForDisplayModes(home, 1, 60.0);
    ASSERT_EQ(modes.size(), 1u) << home.text("xscreensaver.log");
    const std::vector<std::string> line = commandLineOf(modes[0]);
    std::string joined;
    for (const std::string& word : line)
        joined += word + " ";
    EXPECT_NE(joined.find("--speed 0.25 "), std::string::npos) << joined;
    pauseFor(1.0);
    EXPECT_FALSE(hasEnded(modes[0])) << "the display mode ended at once\n" << home.text("xscreensaver.log");
    ASSERT_EQ(home.run({"xscreensaver-command", "-deactivate"}), 0);
    EXPECT_TRUE(waitUntil(30.0, [&] { return hasEnded(modes[0]); }));

    kill(panel, SIGTERM);
    reapWithin(panel, 10.0);
    kill(daemon, SIGTERM);
    reapWithin(daemon, 10.0);
}

}  // namespace
