// The harness itself, on the Windows build's probe (probe/wine_probe.c).
#include "wine_test.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string probe()
{
    return windowsBuildFile("wine-probe/wine_probe.exe");
}

std::string fileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class WineHarnessTest : public WineTest {};

// One run of the probe: the folder it starts in, what it gets after "--no-window", and the exit
// status that must come back.
struct RunCase {
    const char* folder;
    std::vector<std::string> arguments;
    int status;
};

TEST_F(WineHarnessTest, RunsAProgramInItsFolderWithItsArgumentsAndGivesItsStatus)
{
    ASSERT_TRUE(fs::exists(probe())) << probe() << " is missing: scripts/windows.sh builds it";
    // The cases grow harder: spaces and an umlaut in folder and argument, then a Japanese folder
    // name with an empty argument and one holding a quote, which a careless quoting would drop or
    // split.
    const RunCase cases[] = {
        {"plain", {"--exit-code", "0"}, 0},
        {"mit Leerzeichen und Ärger", {"--exit-code", "7", "zwei Wörter"}, 7},
        {"日本", {"--exit-code", "200", "", "a\"b"}, 200},
    };
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path base = fs::temp_directory_path() / ("tamberlo-harness-" + std::to_string(getpid()));
    for (const RunCase& run : cases) {
        SCOPED_TRACE(run.folder);
        const fs::path folder = base / run.folder;
        fs::create_directories(folder);
        std::vector<std::string> arguments = {"--no-window"};
        arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
        EXPECT_EQ(prefix->run(probe(), arguments, kWineStartSeconds, folder.string()), run.status);

        // The whole log is compared, so a lost, added or reordered argument fails. The empty
        // argument must still show as a line of "arg " with nothing behind it.
        std::string expected = "cwd " + WinePrefix::windowsPath(folder.string()) + "\n";
        for (const std::string& argument : arguments)
            expected += "arg " + argument + "\n";
        EXPECT_EQ(fileText((folder / "probe.log").string()), expected);
    }
    fs::remove_all(base);
}

TEST_F(WineHarnessTest, FindsTheWindowSeesItsPixelsAndSendsKeysAndClicks)
{
    ASSERT_TRUE(fs::exists(probe())) << probe() << " is missing: scripts/windows.sh builds it";
    // The colour given here as 20c040 is the one the pixel loop below looks for, and exit code 5
    // is what the program must end with after Escape.
    WineProgram program(*prefix, probe(), {"--title", "Harness Probe", "--color", "20c040", "--exit-code", "5"});
    const Window window = screen.waitForWindow("Harness Probe", kWineStartSeconds);
    ASSERT_NE(window, 0u) << program.errorOutput();
    const WindowGeometry area = screen.geometry(window);
    EXPECT_EQ(area.width, 320);
    EXPECT_EQ(area.height, 240);

    // Painted once it is shown; every pixel of the client area the colour.
    const bool painted = waitUntil(30.0, [&] {
        const Pixels shot = windowPixels(window);
        for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
            if (shot.rgb[i] != 0x20 || shot.rgb[i + 1] != 0xc0 || shot.rgb[i + 2] != 0x40)
                return false;
        // Also checks the size, because a grab without pixels would pass the loop without a single
        // comparison.
        return shot.width == 320 && shot.height == 240;
    });
    EXPECT_TRUE(painted);
    const Pixels whole = screenPixels();
    // The next check reads the column left of the window, which is on the screen only when x is
    // above 0.
    ASSERT_GT(area.x, 0);
    EXPECT_NE(whole.at(area.x - 1, area.y + 100)[1], 0xc0) << "the colour reaches beyond the window";

    screen.key(window, "a");
    // Sent in screen coordinates, but logged relative to the client area: 30 and 70 are what
    // remains once the window's corner is taken off.
    click(area.x + 30, area.y + 70);
    const std::string log = program.directory() + "/probe.log";
    EXPECT_TRUE(waitUntil(30.0, [&] { return fileText(log).find("click 30 70\n") != std::string::npos; }))
        << fileText(log);
    // The key was sent before the click, so this looks without a wait of its own once the click is
    // logged. 65 is the virtual-key code of the A key, the same for a small "a".
    EXPECT_NE(fileText(log).find("key 65\n"), std::string::npos) << fileText(log);

    screen.key(window, "Escape");
    int status = -1;
    ASSERT_TRUE(program.waitForExit(60.0, &status));
    EXPECT_EQ(status, 5);
    EXPECT_TRUE(screen.waitForWindowGone(window, 30.0));
}

TEST_F(WineHarnessTest, ReadsTheRegistryLiveAndFromItsFilesAndEachPrefixIsFresh)
{
    ASSERT_TRUE(fs::exists(probe())) << probe() << " is missing: scripts/windows.sh builds it";
    const std::string key = "HKCU\\Software\\Tamberlo Wine Probe";
    // Nothing may be there before the first run; otherwise the count of 2 below would prove
    // nothing.
    EXPECT_FALSE(prefix->registryValue(key, "Title").has_value());
    for (const char* title : {"Erste", "Zweite Ähre"})
        ASSERT_EQ(prefix->run(probe(), {"--no-window", "--title", title}, kWineStartSeconds), 0);
    // Two runs in one prefix add up, so the value outlives the process that wrote it.
    EXPECT_EQ(prefix->registryValue(key, "Runs"), "0x2");
    EXPECT_FALSE(prefix->registryValue(key, "Missing").has_value());

    // Wine's server holds the registry in memory and writes it out when it ends, so the files are
    // read only after this.
    ASSERT_TRUE(prefix->endServer());
    const std::string userReg = prefix->path() + "/user.reg";
    EXPECT_TRUE(registryFileHasKey(userReg, "Software\\Tamberlo Wine Probe"));
    EXPECT_FALSE(registryFileHasKey(userReg, "Software\\Tamberlo Wine Probe\\Missing"));
    // Key and value name are in lower case on purpose: registry names ignore case. The second
    // run's title has replaced the first, umlaut included.
    EXPECT_EQ(registryFileValue(userReg, "software\\tamberlo wine probe", "title"), "Zweite Ähre");
    // The same 2 that was read live as "0x2", in the notation of the registry file.
    EXPECT_EQ(registryFileValue(userReg, "Software\\Tamberlo Wine Probe", "Runs"), "dword:00000002");

    // Another prefix of the same run knows nothing of this one's.
    WinePrefix other;
    ASSERT_TRUE(other.isReady()) << other.problem();
    EXPECT_FALSE(other.registryValue(key, "Runs").has_value());
    EXPECT_FALSE(registryFileHasKey(other.path() + "/user.reg", "Software\\Tamberlo Wine Probe"));

    const std::string system32 = prefix->hostPath("C:\\Windows\\System32");
    // The host's file system may tell upper from lower case, so the path must come back as the
    // folders are really spelled.
    EXPECT_EQ(system32, prefix->path() + "/drive_c/windows/system32");
    EXPECT_TRUE(fs::exists(system32 + "/kernel32.dll"));
}

}  // namespace
