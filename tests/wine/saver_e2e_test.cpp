// Tamberlo.scr under Wine as Windows starts it: /s full screen, /p inside
// a window of another program, /c the settings dialog, driven from outside
// by the saver's probe (saver_probe/) and xdotool, the registry read back
// through Wine's own reg.exe.
#include "picture_fixtures.h"
#include "saver_cursor.h"
#include "saver_picture.h"
#include "wine_test.h"
#include "../e2e/xinerama_server.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kSettingsKey[] = "HKCU\\Software\\Tamberlo";
const char kDialogTitle[] = "Tamberlo Screen Saver Settings";

std::string saver()
{
    return windowsBuildFile("Tamberlo.scr");
}

std::string probe()
{
    return windowsBuildFile("saver-probe/saver_probe.exe");
}

// The words of the program's last output line that begins with `word`;
// empty while there is none.
std::vector<std::string> lastLine(const std::string& output, const std::string& word)
{
    std::istringstream lines(output);
    std::string line;
    std::vector<std::string> found;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> all;
        for (std::string w; words >> w;)
            all.push_back(w);
        if (!all.empty() && all[0] == word)
            found = all;
    }
    return found;
}

// The probe's parent window, at a place of the screen, told what to do
// through command files in its folder.
class ProbeParent {
public:
    ProbeParent(WinePrefix& prefix, int x, int y, int width, int height)
        : program_(prefix, probe(),
                   {"parent", std::to_string(x), std::to_string(y), std::to_string(width), std::to_string(height)})
    {
    }

    WineProgram& program() { return program_; }

    // Its handle in decimal, once it has said it; empty if it never does.
    std::string handle()
    {
        waitUntil(kWineStartSeconds, [&] { return !lastLine(program_.output(), "hwnd").empty(); });
        const std::vector<std::string> words = lastLine(program_.output(), "hwnd");
        return words.size() == 2 ? words[1] : std::string();
    }

    // Sends a command; the words of the answer line that begins with
    // `answer` (empty when none comes in time).
    std::vector<std::string> ask(const std::string& command, const std::string& answer)
    {
        const std::size_t before = count(answer);
        const std::string name = "do-" + std::to_string(++commands_);
        {
            std::ofstream file(program_.directory() + "/" + name + ".part");
            file << command << "\n";
        }
        fs::rename(program_.directory() + "/" + name + ".part", program_.directory() + "/" + name);
        if (!waitUntil(60.0, [&] { return count(answer) > before; }))
            return {};
        return lastLine(program_.output(), answer);
    }

private:
    std::size_t count(const std::string& answer)
    {
        std::istringstream lines(program_.output());
        std::size_t n = 0;
        for (std::string line; std::getline(lines, line);)
            n += line.rfind(answer + " ", 0) == 0 || line == answer || line == answer + "\r";
        return n;
    }

    WineProgram program_;
    int commands_ = 0;
};

class SaverTest : public WineTest {
protected:
    void SetUp() override
    {
        WineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(fs::exists(saver())) << saver() << " is missing: scripts/windows.sh builds it";
        ASSERT_TRUE(fs::exists(probe())) << probe() << " is missing: scripts/windows.sh builds it";
    }

    // Wine knows where the pointer is only once it has moved over one of
    // its windows, and says the screen's centre until then: the pointer is
    // put where Wine believes it, so that the saver's first move report
    // tells the truth, as Windows' does.
    void putPointerWhereWindowsHasIt()
    {
        WineProgram cursor(*prefix, probe(), {"cursor"});
        int status = -1;
        ASSERT_TRUE(cursor.waitForExit(kWineStartSeconds, &status));
        const std::vector<std::string> words = lastLine(cursor.output(), "cursor");
        ASSERT_EQ(words.size(), 3u) << cursor.output();
        pointerX = std::stoi(words[1]);
        pointerY = std::stoi(words[2]);
        moveMouse(pointerX, pointerY);
    }

    // The full-screen saver's window, once it covers the screen with its
    // picture; 0 on failure.
    Window waitForFullScreenPicture(WineProgram& run, Pixels* shot)
    {
        const Window window = screen.waitForWindow("Tamberlo", kWineStartSeconds);
        EXPECT_NE(window, 0u) << run.errorOutput();
        if (window == 0)
            return 0;
        const WindowGeometry area = screen.geometry(window);
        EXPECT_EQ(area.x, 0);
        EXPECT_EQ(area.y, 0);
        EXPECT_EQ(area.width, screen.width());
        EXPECT_EQ(area.height, screen.height());
        const bool drawn = waitUntil(kFirstPictureSeconds, [&] {
            *shot = screenPixels();
            return drawnShare(*shot) > 0.95 && commonestColourShare(*shot) < 0.2;
        });
        EXPECT_TRUE(drawn) << "drawn on " << drawnShare(*shot) << " of the screen, one colour on "
                           << commonestColourShare(*shot);
        return drawn ? window : 0;
    }

    void setSetting(const char* name, const char* type, const char* data, const char* key = kSettingsKey)
    {
        ASSERT_EQ(prefix->run("reg", {"add", key, "/v", name, "/t", type, "/d", data, "/f"}, kWineStartSeconds), 0);
    }

    // What the dialog shows, read by the probe, which then presses Cancel.
    std::string readDialog(WineProgram& dialog)
    {
        WineProgram reader(*prefix, probe(), {"dialog-read"});
        int status = -1;
        EXPECT_TRUE(reader.waitForExit(kWineStartSeconds, &status));
        EXPECT_EQ(status, 0) << reader.output();
        EXPECT_TRUE(dialog.waitForExit(60.0, &status));
        EXPECT_EQ(status, 0);
        std::string text;
        std::istringstream lines(reader.output());
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind("owner ", 0) != 0)
                text += line + "\n";
        }
        return text;
    }

    // The dialog's controls set by the probe and OK pressed.
    void chooseInDialog(const std::vector<std::string>& values)
    {
        WineProgram dialog(*prefix, saver(), {"/c"});
        const Window window = screen.waitForWindow(kDialogTitle, kWineStartSeconds);
        ASSERT_NE(window, 0u) << dialog.errorOutput();
        std::vector<std::string> arguments = {"dialog-set"};
        arguments.insert(arguments.end(), values.begin(), values.end());
        WineProgram setter(*prefix, probe(), arguments);
        int status = -1;
        ASSERT_TRUE(setter.waitForExit(kWineStartSeconds, &status));
        EXPECT_EQ(status, 0) << setter.output();
        ASSERT_TRUE(dialog.waitForExit(60.0, &status));
        EXPECT_EQ(status, 0);
    }

    int pointerX = 0, pointerY = 0;
};

// How a user ends the saver, each on its own run.
struct EndingCase {
    const char* name;
    const char* input;  // "move", "key" or "click"
};

void PrintTo(const EndingCase& c, std::ostream* out)
{
    *out << c.name;
}

class SaverEndingTest : public SaverTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(SaverEndingTest, FullScreenSaverIsDrawnOverTheScreenAndEndsOnInput)
{
    putPointerWhereWindowsHasIt();
    ASSERT_GT(visibleCursorPixels(), 0) << "no cursor to hide";
    WineProgram run(*prefix, saver(), {"/s"});
    Pixels shot;
    const Window window = waitForFullScreenPicture(run, &shot);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(waitUntil(30.0, [] { return visibleCursorPixels() == 0; })) << "the cursor shows over the saver";
    keepShot(shot, std::string("saver-s-") + GetParam().name);
    EXPECT_LT(readoutWhitePixels(shot), 10) << "a frame-rate readout nobody asked for";

    // Jitter of a few pixels is not a move.
    moveMouse(pointerX + 3, pointerY - 3);
    pauseFor(3.0);
    EXPECT_TRUE(run.isRunning()) << "ended by a move of 3 pixels";

    const std::string input = GetParam().input;
    if (input == "move") {
        for (int step = 1; step <= 4; ++step)
            moveMouse(pointerX + 3 + 10 * step, pointerY - 3 + 8 * step);
    } else if (input == "key") {
        screen.key(window, "space");
    } else {
        // Where the pointer is: a move to the same place would wait for
        // motion that never comes.
        ASSERT_EQ(std::system("xdotool click 1"), 0);
    }
    int status = -1;
    ASSERT_TRUE(run.waitForExit(60.0, &status)) << "still running after the " << input;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(screen.waitForWindowGone(window, 30.0));
}

INSTANTIATE_TEST_SUITE_P(Inputs, SaverEndingTest,
                         ::testing::Values(EndingCase{"MouseMove", "move"}, EndingCase{"Key", "key"},
                                           EndingCase{"Click", "click"}),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

TEST_F(SaverTest, ASecondFullScreenRunStartsNothing)
{
    putPointerWhereWindowsHasIt();
    WineProgram first(*prefix, saver(), {"/s"});
    Pixels shot;
    const Window window = waitForFullScreenPicture(first, &shot);
    ASSERT_NE(window, 0u);

    // Either spelling of the switch: the one run holds the screen.
    for (const char* form : {"/s", "-S"}) {
        EXPECT_EQ(prefix->run(saver(), {form}, kWineStartSeconds), 0) << form;
        EXPECT_TRUE(first.isRunning()) << "the first run ended when " << form << " started";
        EXPECT_EQ(screen.waitForWindow("Tamberlo", 3.0, window), 0u) << "a second window for " << form;
    }
    screen.key(window, "Escape");
    int status = -1;
    ASSERT_TRUE(first.waitForExit(60.0, &status));
    EXPECT_EQ(status, 0);
}

// The folder's one picture, of one colour, cut into the sprites' discs.
TEST_F(SaverTest, ThePicturesFolderChosenInTheDialogMakesTheSprites)
{
    const Rgb green{30, 210, 40};
    const std::string folder = prefix->path() + "/drive_c/Bilder für Tamberlo";
    fs::create_directories(folder);
    ASSERT_TRUE(writeBytes(folder + "/grün.png", pngOf(onePicture(480, 640, green))));
    chooseInDialog({"24", "0", "1", "0", "auto", "C:\\Bilder für Tamberlo", "100"});
    if (HasFatalFailure())
        return;

    putPointerWhereWindowsHasIt();
    WineProgram run(*prefix, saver(), {"/s"});
    Pixels shot;
    const Window window = waitForFullScreenPicture(run, &shot);
    ASSERT_NE(window, 0u);
    double share = 0;
    const bool shown = waitUntil(kFirstPictureSeconds, [&] {
        shot = screenPixels();
        long near = 0;
        for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
            near += std::abs(shot.rgb[i] - green.r) <= 8 && std::abs(shot.rgb[i + 1] - green.g) <= 8 &&
                    std::abs(shot.rgb[i + 2] - green.b) <= 8;
        share = static_cast<double>(near) / static_cast<double>(shot.rgb.size() / 3);
        return share >= 0.01;
    });
    keepShot(shot, "saver-s-pictures");
    EXPECT_TRUE(shown) << "the picture's green on " << share << " of the screen" << run.errorOutput();
    screen.key(window, "space");
    int status = -1;
    ASSERT_TRUE(run.waitForExit(60.0, &status));
    EXPECT_EQ(status, 0);
}

// Two monitors side by side (Xephyr with Xinerama, nested in the test's
// display): the one window covers both, and each shows the picture. Wine
// counts monitors through XRandR, which shows Xephyr's first alone, unless
// told to ask Xinerama.
TEST_F(SaverTest, OneWindowSpansTwoMonitorsAndDrawsOnEach)
{
    constexpr int kMonitorWidth = 400, kMonitorHeight = 300;
    XineramaServer server(kMonitorWidth, kMonitorHeight);
    ASSERT_TRUE(server.isRunning()) << server.failure();
    X11Screen monitors;
    ASSERT_TRUE(monitors.isOpen()) << "cannot open the two-monitor server";
    setSetting("UseXRandR", "REG_SZ", "N", "HKCU\\Software\\Wine\\X11 Driver");
    putPointerWhereWindowsHasIt();
    WineProgram run(*prefix, saver(), {"/s"});
    const Window window = monitors.waitForWindow("Tamberlo", kWineStartSeconds);
    ASSERT_NE(window, 0u) << run.errorOutput();
    const WindowGeometry area = monitors.geometry(window);
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 0);
    EXPECT_EQ(area.width, 2 * kMonitorWidth);
    EXPECT_EQ(area.height, kMonitorHeight);

    const auto half = [](const Pixels& whole, int left) {
        Pixels part;
        part.width = whole.width / 2;
        part.height = whole.height;
        for (int y = 0; y < whole.height; ++y)
            part.rgb.insert(part.rgb.end(), whole.at(left, y), whole.at(left, y) + part.width * 3);
        return part;
    };
    Pixels shot;
    const bool drawn = waitUntil(kFirstPictureSeconds, [&] {
        shot.rgb = monitors.screenshot(&shot.width, &shot.height);
        for (const int left : {0, shot.width / 2}) {
            const Pixels monitor = half(shot, left);
            if (drawnShare(monitor) < 0.95 || commonestColourShare(monitor) > 0.2)
                return false;
        }
        return shot.width == 2 * kMonitorWidth;
    });
    keepShot(shot, "saver-s-two-monitors");
    EXPECT_TRUE(drawn) << "not drawn on both monitors";
    monitors.key(window, "space");
    int status = -1;
    ASSERT_TRUE(run.waitForExit(60.0, &status));
    EXPECT_EQ(status, 0);
}

TEST_F(SaverTest, NoPasswordToChangeAndABadCommandLineIsAnswered)
{
    // Windows 9x's saver passwords: nothing since NT, and no window.
    EXPECT_EQ(prefix->run(saver(), {"/a", "1234"}, kWineStartSeconds), 0);
    EXPECT_EQ(screen.waitForWindow("Tamberlo", 1.0), 0u);

    WineProgram bad(*prefix, saver(), {"/x"});
    const Window box = screen.waitForWindow("Tamberlo.scr", kWineStartSeconds);
    ASSERT_NE(box, 0u) << "no word to the user about '/x'";
    screen.key(box, "Return");
    int status = -1;
    ASSERT_TRUE(bad.waitForExit(60.0, &status));
    EXPECT_EQ(status, 2);
}

// Wine draws no pixels of a child window that another process owns (a GDI
// FillRect into such a child shows nothing either), so the preview is seen
// through the window system: a child of the saver's process covering the
// parent's client area.
// Screen Saver Settings' way, the window after a space, and after a colon.
class SaverPreviewTest : public SaverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SaverPreviewTest, PreviewCoversTheParentsClientAreaFollowsItsSizeAndEndsWithIt)
{
    ProbeParent parent(*prefix, 100, 120, 320, 240);
    const std::string handle = parent.handle();
    ASSERT_FALSE(handle.empty()) << parent.program().errorOutput();
    WineProgram preview(*prefix, saver(),
                        GetParam() ? std::vector<std::string>{"/p:" + handle} : std::vector<std::string>{"/p", handle});

    const auto childCovers = [&](const std::vector<std::string>& client) {
        bool found = false;
        waitUntil(kWineStartSeconds, [&] {
            const std::vector<std::string> count = parent.ask("children", "children");
            const std::vector<std::string> child = lastLine(parent.program().output(), "child");
            found = count.size() == 2 && count[1] == "1" && child.size() == 7 && child[1] == "OpenGL" &&
                    child[2] == "1" && std::vector<std::string>(child.begin() + 3, child.end()) ==
                                           std::vector<std::string>(client.begin() + 1, client.end());
            return found || !preview.isRunning();
        });
        return found;
    };
    const std::vector<std::string> client = lastLine(parent.program().output(), "client");
    ASSERT_EQ(client.size(), 5u);
    EXPECT_TRUE(childCovers(client)) << parent.program().output() << preview.errorOutput();
    keepShot(screenPixels(), std::string("saver-p") + (GetParam() ? "-colon" : ""));
    EXPECT_EQ(screen.waitForWindow("Tamberlo", 1.0), 0u) << "the preview made a window of its own";

    const std::vector<std::string> larger = parent.ask("size 400 300", "client");
    ASSERT_EQ(larger.size(), 5u);
    EXPECT_EQ(larger[3], "400");
    EXPECT_TRUE(childCovers(larger)) << parent.program().output();

    EXPECT_FALSE(parent.ask("destroy", "destroyed").empty());
    int status = -1;
    ASSERT_TRUE(preview.waitForExit(60.0, &status)) << "the preview outlived its parent";
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, SaverPreviewTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AfterAColon" : "AsTheNextArgument");
                         });

TEST_F(SaverTest, SettingsChosenInTheDialogAreKeptAndShownAgain)
{
    WineProgram dialog(*prefix, saver(), {});
    const Window window = screen.waitForWindow(kDialogTitle, kWineStartSeconds);
    ASSERT_NE(window, 0u) << dialog.errorOutput();
    // What a first start shows: the program as it runs without options.
    EXPECT_EQ(readDialog(dialog), "fps 24\nautomatic 1\nreflections 6\nreflections-enabled 0\n"
                                  "speed 100 1.00 \u00D7\nmirrored 0\nshows-fps 0\nrenderer auto\nfolder \n");

    WineProgram again(*prefix, saver(), {"/c"});
    ASSERT_NE(screen.waitForWindow(kDialogTitle, kWineStartSeconds), 0u);
    pauseFor(1.0);
    keepShot(screenPixels(), "saver-c");
    ASSERT_TRUE(again.isRunning());
    WineProgram setter(*prefix, probe(), {"dialog-set", "40", "9", "1", "1", "cpu", "C:\\Fotos für Tamberlo", "250"});
    int status = -1;
    ASSERT_TRUE(setter.waitForExit(kWineStartSeconds, &status));
    EXPECT_EQ(status, 0) << setter.output();
    ASSERT_TRUE(again.waitForExit(60.0, &status));
    EXPECT_EQ(status, 0);

    EXPECT_EQ(prefix->registryValue(kSettingsKey, "FramesPerSecond"), "0x28");
    EXPECT_EQ(prefix->registryValue(kSettingsKey, "Reflections"), "0x9");
    EXPECT_EQ(prefix->registryValue(kSettingsKey, "SpeedPercent"), "0xfa");
    EXPECT_EQ(prefix->registryValue(kSettingsKey, "StartMirrored"), "0x1");
    EXPECT_EQ(prefix->registryValue(kSettingsKey, "ShowFrameRate"), "0x1");
    EXPECT_EQ(prefix->registryValue(kSettingsKey, "Renderer"), "cpu");
    ASSERT_TRUE(prefix->endServer());
    EXPECT_EQ(registryFileValue(prefix->path() + "/user.reg", "Software\\Tamberlo", "PicturesFolder"),
              "C:\\Fotos für Tamberlo");

    WineProgram third(*prefix, saver(), {"-C"});
    EXPECT_EQ(readDialog(third), "fps 40\nautomatic 0\nreflections 9\nreflections-enabled 1\n"
                                 "speed 250 2.50 \u00D7\nmirrored 1\nshows-fps 1\nrenderer cpu\n"
                                 "folder C:\\Fotos für Tamberlo\n");
}

TEST_F(SaverTest, EachBadOrMissingSettingReadsAsItsDefault)
{
    setSetting("FramesPerSecond", "REG_DWORD", "200");
    setSetting("Reflections", "REG_DWORD", "3");
    setSetting("SpeedPercent", "REG_DWORD", "401");
    setSetting("StartMirrored", "REG_SZ", "1");
    setSetting("Renderer", "REG_SZ", "fast");
    setSetting("PicturesFolder", "REG_DWORD", "1");
    setSetting("ShowFrameRate", "REG_DWORD", "1");  // the one good value
    WineProgram dialog(*prefix, saver(), {"/c"});
    EXPECT_EQ(readDialog(dialog), "fps 24\nautomatic 1\nreflections 6\nreflections-enabled 0\n"
                                  "speed 100 1.00 \u00D7\nmirrored 0\nshows-fps 1\nrenderer auto\nfolder \n");
}

TEST_F(SaverTest, TheDialogIsModalToTheWindowNamed)
{
    ProbeParent parent(*prefix, 60, 60, 200, 150);
    const std::string handle = parent.handle();
    ASSERT_FALSE(handle.empty());
    EXPECT_EQ(parent.ask("enabled", "enabled"), (std::vector<std::string>{"enabled", "1"}));

    WineProgram dialog(*prefix, saver(), {"/c:" + handle});
    ASSERT_NE(screen.waitForWindow(kDialogTitle, kWineStartSeconds), 0u) << dialog.errorOutput();
    EXPECT_EQ(parent.ask("enabled", "enabled"), (std::vector<std::string>{"enabled", "0"}));
    WineProgram reader(*prefix, probe(), {"dialog-read"});
    int status = -1;
    ASSERT_TRUE(reader.waitForExit(kWineStartSeconds, &status));
    EXPECT_EQ(lastLine(reader.output(), "owner"), (std::vector<std::string>{"owner", handle}));
    ASSERT_TRUE(dialog.waitForExit(60.0, &status));
    EXPECT_EQ(parent.ask("enabled", "enabled"), (std::vector<std::string>{"enabled", "1"}));
    parent.ask("destroy", "destroyed");
}

// The turn that maps a wedge onto the next plain one: the copies alternate
// plain and mirrored, so one wedge's turn (40 degrees for nine) is not a
// symmetry but two wedges' is, on every wedge but the two beside the seam
// where the circle closes. Two wedges of the neighbouring counts are not.
struct RendererCase {
    const char* name;
    const char* renderer;
};

void PrintTo(const RendererCase& c, std::ostream* out)
{
    *out << c.name;
}

class SaverNineTest : public SaverTest, public ::testing::WithParamInterface<RendererCase> {};

TEST_P(SaverNineTest, NineReflectionsAndTheFrameRateChosenInTheDialogShowFullScreen)
{
    chooseInDialog({"24", "9", "1", "1", GetParam().renderer, "-", "100"});
    if (HasFatalFailure())
        return;
    ASSERT_EQ(prefix->registryValue(kSettingsKey, "Reflections"), "0x9");

    putPointerWhereWindowsHasIt();
    WineProgram run(*prefix, saver(), {"/s"});
    Pixels shot;
    const Window window = waitForFullScreenPicture(run, &shot);
    ASSERT_NE(window, 0u);
    double nine = 0, worstOther = 1;
    const bool symmetric = waitUntil(kFirstPictureSeconds, [&] {
        shot = screenPixels();
        nine = shareKeptUnderTurn(shot, 80.0);
        worstOther = 0;
        for (const double degrees : {40.0, 90.0, 72.0, 720.0 / 7.0, 720.0 / 11.0})
            worstOther = std::max(worstOther, shareKeptUnderTurn(shot, degrees));
        // The readout shows its first figure a second after the start.
        return nine > 0.45 && nine > 1.6 * worstOther && readoutWhitePixels(shot) > 20;
    });
    keepShot(shot, std::string("saver-s-nine-") + GetParam().name);
    EXPECT_TRUE(symmetric) << "kept under two wedges of nine: " << nine << ", at best under the others: "
                           << worstOther;
    EXPECT_GT(readoutWhitePixels(shot), 20) << "no frame-rate readout";
    EXPECT_GT(readoutBlackPixels(shot), 20) << "no frame-rate readout's shadow";

    screen.key(window, "Escape");
    int status = -1;
    ASSERT_TRUE(run.waitForExit(60.0, &status));
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SaverNineTest,
                         ::testing::Values(RendererCase{"Gl", "gl"}, RendererCase{"Cpu", "cpu"}),
                         [](const ::testing::TestParamInfo<RendererCase>& info) { return info.param.name; });

}  // namespace
