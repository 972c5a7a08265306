// The program on an X server without the GLX extension, as many VNC and
// remote-desktop servers are (this test's server is `Xvfb -extension GLX`):
// auto draws on the CPU, as the desktop program, into the root window and as
// XScreenSaver's display mode, and never calls into a GL library there; GL
// asked for by name keeps its error and names the way out.
#include "on_test_display.h"
#include "program.h"
#include "test_window.h"
#include "unprivileged.h"
#include "waiting.h"
#include "x11_screen.h"

#include <X11/Xlib.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

bool serverHasGlx()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    int opcode = 0, event = 0, error = 0;
    const bool has = XQueryExtension(display, "GLX", &opcode, &event, &error) != 0;
    XCloseDisplay(display);
    return has;
}

class WithoutGlx : public OnTestDisplay {
protected:
    void SetUp() override
    {
        OnTestDisplay::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(serverHasGlx()) << "the test's X server has GLX: it must run with XVFB_OPTIONS=-extension GLX";
    }
};

// The dynamic linker's log of a run (LD_DEBUG=bindings,files into
// LD_DEBUG_OUTPUT=ld, one file per process in the program's directory). A
// call into GL binds its symbol when first made, a call through a pointer
// from dlsym or glXGetProcAddress when looked up; a library opened at run
// time (SDL's libGL, a vendor library, a driver) is logged as it loads.
struct LinkerLog {
    int bindings = 0;                 // every symbol bound, GL's or not
    std::vector<std::string> glCalls; // "library: symbol" of GL's functions bound
    std::vector<std::string> glLoaded;  // GL libraries and drivers opened at run time
};

LinkerLog readLinkerLog(const std::string& directory)
{
    static const std::regex binding(R"(binding file \S+ \[\d+\] to (\S+) \[\d+\]: \S+ symbol `([^']+)')");
    static const std::regex glFunction("(gl|glX|egl|glu)[A-Z].*");
    static const std::regex loaded(R"(file=(\S+) \[\d+\];\s+dynamically loaded by)");
    static const std::regex glLibrary("(.*/)?(lib(GL|GLX|OpenGL|EGL|GLU|GLdispatch|GLESv1_CM|GLESv2|glapi)|libGLX_|libEGL_)"
                                      "[^/]*|.*_dri\\.so.*");
    LinkerLog log;
    DIR* dir = opendir(directory.c_str());
    while (const dirent* entry = dir != nullptr ? readdir(dir) : nullptr) {
        if (std::string(entry->d_name).rfind("ld.", 0) != 0)
            continue;
        std::ifstream file(directory + "/" + entry->d_name);
        std::smatch match;
        for (std::string line; std::getline(file, line);) {
            if (std::regex_search(line, match, binding)) {
                ++log.bindings;
                if (std::regex_match(match[2].str(), glFunction))
                    log.glCalls.push_back(match[1].str() + ": " + match[2].str());
            } else if (std::regex_search(line, match, loaded) && std::regex_match(match[1].str(), glLibrary)) {
                log.glLoaded.push_back(match[1]);
            }
        }
    }
    if (dir != nullptr)
        closedir(dir);
    return log;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size() && i < 20; ++i)
        text += "  " + lines[i] + "\n";
    return text;
}

// Bound lazily, as the build links it, so that only calls made are logged.
// The sanitizer runs' preload opens Mesa's driver itself, in every process:
// not the program's doing, and left out here.
const std::vector<std::string> kLinkerLogged = {"LD_DEBUG=bindings,files", "LD_DEBUG_OUTPUT=ld", "LD_BIND_NOW=",
                                                "LD_PRELOAD="};

struct Mode {
    const char* name;
    bool isDesktop;  // the desktop program, else the display mode in the root window
};

void PrintTo(const Mode& mode, std::ostream* out)
{
    *out << mode.name;
}

class AutoWithoutGlx : public WithoutGlx, public ::testing::WithParamInterface<Mode> {};

TEST_P(AutoWithoutGlx, DrawsOnTheCpuAndNeverCallsIntoGl)
{
    const Mode mode = GetParam();
    Program program(kLinkerLogged, mode.isDesktop ? std::vector<std::string>{} : std::vector<std::string>{"--root"});
    WindowGeometry area{0, 0, screen.width(), screen.height()};
    Window window = 0;
    if (mode.isDesktop) {
        window = screen.waitForWindow("Tamberlo", 20.0);
        ASSERT_NE(window, 0u) << "no window\n" << program.errorOutput();
        area = screen.geometry(window);
    }
    EXPECT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(screen, area); }))
        << "no kaleidoscope drawn\n" << program.errorOutput();
    EXPECT_TRUE(program.isRunning()) << program.errorOutput();
    if (mode.isDesktop)
        screen.key(window, "Escape");
    else
        kill(program.pid(), SIGTERM);
    int code = -1;
    ASSERT_TRUE(program.waitForExit(20.0, &code)) << "still running";
    if (mode.isDesktop) {
        EXPECT_EQ(code, 0) << program.errorOutput();
    }

    const LinkerLog log = readLinkerLog(program.directory());
    ASSERT_GT(log.bindings, 100) << "the dynamic linker logged no bindings: nothing to tell";
    EXPECT_TRUE(log.glCalls.empty()) << log.glCalls.size() << " GL functions bound:\n" << joined(log.glCalls);
    EXPECT_TRUE(log.glLoaded.empty()) << "GL libraries opened:\n" << joined(log.glLoaded);
}

INSTANTIATE_TEST_SUITE_P(Modes, AutoWithoutGlx,
                         ::testing::Values(Mode{"DesktopProgram", true}, Mode{"RootWindow", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class GlAskedForWithoutGlx : public WithoutGlx, public ::testing::WithParamInterface<Mode> {};

TEST_P(GlAskedForWithoutGlx, KeepsTheDesignedErrorAndNamesTheCpuRendererOnStderr)
{
    const Mode mode = GetParam();
    std::vector<std::string> arguments = {"--renderer", "gl"};
    if (!mode.isDesktop)
        arguments.push_back("--root");
    Program program({}, arguments);
    int code = -1;
    if (mode.isDesktop) {
        // SDL's message box, modal until OK; the program exits 0 after it.
        const Window box = screen.waitForWindow("Error", 20.0);
        ASSERT_NE(box, 0u) << program.errorOutput();
        EXPECT_EQ(screen.waitForWindow("Tamberlo", 0.1), 0u) << "a window was shown";
        EXPECT_NE(program.errorOutput().find("Error: Error Creating OpenGL Window"), std::string::npos)
            << program.errorOutput();
        screen.key(box, "Return");
        ASSERT_TRUE(program.waitForExit(20.0, &code)) << "still running after the box was dismissed";
        EXPECT_EQ(code, 0) << program.errorOutput();
    } else {
        ASSERT_TRUE(program.waitForExit(20.0, &code)) << "still running";
        EXPECT_EQ(code, 1) << program.errorOutput();
        EXPECT_NE(program.errorOutput().find(") without OpenGL\n"), std::string::npos) << program.errorOutput();
    }
    EXPECT_NE(program.errorOutput().find("tamberlo: without OpenGL, --renderer cpu draws the kaleidoscope\n"),
              std::string::npos)
        << program.errorOutput();
}

INSTANTIATE_TEST_SUITE_P(Modes, GlAskedForWithoutGlx,
                         ::testing::Values(Mode{"DesktopProgram", true}, Mode{"RootWindow", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WithoutGlx, XScreenSaverRunsTheDisplayModeAndItDraws)
{
    ASSERT_EQ(std::system("command -v xscreensaver >/dev/null 2>&1"), 0) << "scripts/deps.sh test installs xscreensaver";
    UnprivilegedHome home;
    // As its settings panel puts it into ~/.xscreensaver: no renderer named.
    const pid_t daemon = home.startXScreenSaver("--root");
    ASSERT_NE(daemon, 0) << home.text("xscreensaver.log");
    ASSERT_EQ(home.run({"xscreensaver-command", "-activate"}), 0);
    const std::vector<pid_t> modes = waitForDisplayModes(home, 1, 20.0);
    ASSERT_EQ(modes.size(), 1u) << "xscreensaver started no display mode\n" << home.text("xscreensaver.log");
    const Window given = std::strtoul(environmentOf(modes[0], "XSCREENSAVER_WINDOW").c_str(), nullptr, 0);
    const WindowGeometry area = screen.geometry(given);
    EXPECT_GT(area.width, 0) << "no window in XSCREENSAVER_WINDOW";
    EXPECT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(screen, area); }))
        << "the saver's window does not show the kaleidoscope\n" << home.text("xscreensaver.log");
    EXPECT_FALSE(hasEnded(modes[0])) << home.text("xscreensaver.log");
    kill(daemon, SIGTERM);
    reapWithin(daemon, 20.0);
}

}  // namespace
