#pragma once

#include "wine_process.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The Wine side of the Linux-side tests of the Windows build.
//
// Each test gets a Wine prefix of its own, a copy of a template that the
// first test of a run makes with wineboot (about 7 s; a copy takes a
// fraction of a second). The template is $TAMBERLO_WINE_TEMPLATE, by
// default wine-template in the Linux build tree; scripts/test.sh points it
// at a fresh folder, so that every run of the test command starts afresh.
// Programs run on $DISPLAY (the test's own Xvfb: see wine_test.h) with
// WINEDEBUG=-all. Wine starts slowly, the more so beside other work: give
// every wait tens of seconds.
//
//     WinePrefix prefix;                              // a fresh prefix
//     WineProgram probe(prefix, windowsBuildFile("wine-probe/wine_probe.exe"),
//                       {"--title", "Probe"}, folder);  // started in folder
//     int status = 0;
//     probe.waitForExit(60, &status);                 // its exit status
//     prefix.registryValue("HKCU\\Software\\Tamberlo", "Reflections");
//     prefix.endServer();                             // registry now on disk
//     registryFileValue(prefix.path() + "/user.reg", "Software\\Tamberlo", "Reflections");
//     prefix.hostPath("C:\\Program Files\\Tamberlo\\tamberlo.exe");

// What the Windows build made: $TAMBERLO_WINDOWS_BUILD (by default the
// build-windows tree the Linux tree was configured with) joined with
// relative, in the build machine's terms.
std::string windowsBuildFile(const std::string& relative);

class WinePrefix {
public:
    // Copies the run's template (making it first if need be); isReady() is
    // false, with the reason in problem(), when that fails.
    WinePrefix();
    // Ends everything running in the prefix and removes it.
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    bool isReady() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    const std::string& path() const { return path_; }

    // WINEPREFIX, WINEDEBUG and the rest, for a process of our own.
    std::vector<std::string> environment() const;

    // A Windows path (C:\..., Z:\...) as a path of the build machine. The
    // names are matched without regard to case, as Windows does, wherever
    // they exist ("C:\Windows\System32" is drive_c/windows/system32).
    std::string hostPath(const std::string& windowsPath) const;
    // A path of the build machine as Wine's programs see it (Z:\...).
    static std::string windowsPath(const std::string& hostPath);

    // Runs a Windows program to its end within seconds: its exit status
    // (the low 8 bits of the Windows exit code), -1 if it did not end.
    int run(const std::string& program, const std::vector<std::string>& arguments, double seconds,
            const std::string& directory = {});

    // A value read from the live registry through Wine's reg.exe: key as
    // reg.exe takes it ("HKCU\\Software\\Tamberlo"), name "" for the
    // default value. Its data as reg.exe shows it (REG_DWORD as 0x...), in
    // the console's code page (437 here: read text that is not ASCII from
    // the files, registryFileValue); nothing when it is not there.
    std::optional<std::string> registryValue(const std::string& key, const std::string& name);

    // Ends the prefix's wineserver and all its programs, which writes the
    // registry to user.reg and system.reg; true when it ended in time.
    bool endServer(double seconds = 30.0);

private:
    std::string path_;
    std::string problem_;
};

// A Windows program running under Wine in the background.
class WineProgram {
public:
    // program: a path of the build machine to the .exe (or a name Wine
    // finds, such as "reg"); directory: its working folder, a path of the
    // build machine (empty: a fresh folder of its own, removed afterwards).
    WineProgram(WinePrefix& prefix, const std::string& program, const std::vector<std::string>& arguments,
                const std::string& directory = {});
    ~WineProgram();

    const std::string& directory() const { return directory_; }
    bool isRunning() { return process_->isRunning(); }
    // True when it ended within the time; *status as WinePrefix::run.
    bool waitForExit(double seconds, int* status) { return process_->waitForExit(seconds, status); }
    void kill() { process_->kill(); }
    std::string output() const { return process_->output(); }
    std::string errorOutput() const { return process_->errorOutput(); }

private:
    std::string directory_;
    bool ownDirectory_ = false;
    std::unique_ptr<HostProcess> process_;
};
