/*
 * Builds throwaway Wine prefixes and runs Windows programs in them. One template is made with
 * wineboot under a file lock; each WinePrefix copies it to a folder in /tmp, and its destructor
 * ends the wineserver before removing the copy. A WineProgram starts "wine" through HostProcess
 * with the prefix's environment, and run() and registryValue() are short-lived WinePrograms that
 * are waited for. A failure in making or copying the template goes into problem_, so callers have
 * to check isReady() before anything else.
 */
#include "wine_prefix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

// wineboot's own start, slow on a busy machine.
static constexpr double kTemplateSeconds = 180.0;

// A variable that is set but empty counts as unset and gives the fallback.
static std::string setting(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0 ? value : fallback;
}

std::string windowsBuildFile(const std::string& relative)
{
    return setting("TAMBERLO_WINDOWS_BUILD", TAMBERLO_DEFAULT_WINDOWS_BUILD) + "/" + relative;
}

// No Mono or Gecko: nothing of ours needs them, and their install would ask.
// No menu builder: a shortcut made in the prefix stays there, out of the
// desktop of the machine that runs the tests.
static std::vector<std::string> wineEnvironment(const std::string& prefix)
{
    return {"WINEPREFIX=" + prefix, "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d", "WINEARCH=win64"};
}

// The template, made once a run under a lock that its other tests wait on.
static std::string makeTemplate(std::string* problem)
{
    const std::string templ = setting("TAMBERLO_WINE_TEMPLATE", TAMBERLO_DEFAULT_WINE_TEMPLATE);
    fs::create_directories(fs::path(templ).parent_path());
    // flock waits here while another test process makes the template. O_CLOEXEC keeps the
    // descriptor out of the Wine processes started below; one that outlived this function would
    // otherwise go on holding the lock.
    const int lock = open((templ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        *problem = "cannot lock " + templ + ".lock";
        return {};
    }
    // The "made" file is written last, so a folder without it is a half-made template from an
    // interrupted or failed run, and is cleared and built again.
    if (!fs::exists(templ + "/made")) {
        std::error_code ignored;
        fs::remove_all(templ, ignored);
        fs::create_directories(templ);
        // Made away from any display; each copy starts its own server on
        // the test's.
        std::vector<std::string> environment = wineEnvironment(templ);
        environment.push_back("DISPLAY=");
        std::string output;
        // The order matters: "wineserver -w" returns once the server has ended and written the
        // registry, so system.reg is looked for, and the folder later copied, only when the files
        // are complete.
        if (runHostCommand({"wineboot", "-i"}, environment, kTemplateSeconds, &output) != 0 ||
            runHostCommand({"wineserver", "-w"}, environment, kTemplateSeconds) != 0 ||
            !fs::exists(templ + "/system.reg"))
            *problem = "wineboot could not make the template prefix " + templ + ": " + output;
        else
            close(open((templ + "/made").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
    close(lock);
    return templ;
}

WinePrefix::WinePrefix()
{
    // On failure path_ stays empty, which tells the destructor that there is no server to end and
    // no folder to remove.
    const std::string templ = makeTemplate(&problem_);
    if (!problem_.empty())
        return;
    char pattern[] = "/tmp/tamberlo-wineprefix-XXXXXX";
    path_ = mkdtemp(pattern);
    std::error_code error;
    // The links in dosdevices must be copied as links: Wine points z: at the root of the file
    // system, and following it would copy the whole machine. The relative c: link then leads to
    // the copy's own drive_c.
    fs::copy(templ, path_, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error)
        problem_ = "cannot copy " + templ + " to " + path_ + ": " + error.message();
}

WinePrefix::~WinePrefix()
{
    if (path_.empty())
        return;
    // The server goes first, so that no Wine process is still writing into the folder while it is
    // removed. remove_all deletes links without following them, so what z: points at is left
    // alone.
    endServer();
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<std::string> WinePrefix::environment() const
{
    return wineEnvironment(path_);
}

static std::string lower(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 127 are where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Walks the path one name at a time from the drive's folder. A path without a drive letter comes
// back unchanged, and names that do not exist are appended as written, so the path of a file yet
// to be made can be asked for too.
std::string WinePrefix::hostPath(const std::string& windowsPath) const
{
    if (windowsPath.size() < 2 || windowsPath[1] != ':')
        return windowsPath;
    // "C:\Windows" gives dosdevices/c:, whose link weakly_canonical then resolves to the real
    // drive_c folder.
    fs::path host = fs::path(path_) / "dosdevices" / lower(windowsPath.substr(0, 2));
    host = fs::weakly_canonical(host);
    std::stringstream rest(windowsPath.substr(2));
    std::string name;
    while (std::getline(rest, name, '\\')) {
        // The text after "C:" starts with a backslash, so the first name is empty; doubled
        // backslashes give empty names too.
        if (name.empty())
            continue;
        fs::path next = host / name;
        std::error_code error;
        // An exact match wins; the folder is listed only when there is none.
        if (!fs::exists(next, error) && fs::is_directory(host, error)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(host, error))
                if (lower(entry.path().filename().string()) == lower(name))
                    next = entry.path();
        }
        host = next;
    }
    return host.string();
}

std::string WinePrefix::windowsPath(const std::string& hostPath)
{
    // Made absolute and normalised first, so "/tmp/a/../b.png" becomes "Z:\tmp\b.png".
    std::string path = "Z:" + fs::absolute(hostPath).lexically_normal().string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

int WinePrefix::run(const std::string& program, const std::vector<std::string>& arguments, double seconds,
                    const std::string& directory)
{
    // A program that overruns its time is killed when this object goes out of scope on return.
    WineProgram running(*this, program, arguments, directory);
    int status = -1;
    if (!running.waitForExit(seconds, &status))
        return -1;
    return status;
}

// reg.exe's lines under the key: four spaces, the name, four spaces, the
// type, four spaces, the data.
std::optional<std::string> WinePrefix::registryValue(const std::string& key, const std::string& name)
{
    std::vector<std::string> arguments = {"query", key};
    if (name.empty())
        arguments.push_back("/ve");
    else
        arguments.insert(arguments.end(), {"/v", name});
    WineProgram reg(*this, "reg", arguments);
    int status = -1;
    if (!reg.waitForExit(60.0, &status) || status != 0)
        return std::nullopt;
    std::stringstream lines(reg.output());
    std::string line;
    const std::string shownName = name.empty() ? "(Default)" : name;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("    ", 0) != 0)
            continue;
        // For "    Reflections    REG_DWORD    0xc" the name starts at 4, typeStart is 15,
        // dataStart is 28 and the data starts at 32.
        const size_t typeStart = line.find("    ", 4);
        if (typeStart == std::string::npos || lower(line.substr(4, typeStart - 4)) != lower(shownName))
            continue;
        const size_t dataStart = line.find("    ", typeStart + 4);
        // A value without data gives an empty string, which keeps it apart from a value that is
        // not there.
        return dataStart == std::string::npos ? std::string() : line.substr(dataStart + 4);
    }
    return std::nullopt;
}

bool WinePrefix::endServer(double seconds)
{
    // Any exit status of 0 or more will do, since only a timeout or a death by signal is negative.
    // Each command gets the full time, so the call can take twice seconds.
    return runHostCommand({"wineserver", "-k"}, environment(), seconds) >= 0 &&
           runHostCommand({"wineserver", "-w"}, environment(), seconds) >= 0;
}

WineProgram::WineProgram(WinePrefix& prefix, const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory)
    : directory_(directory)
{
    if (directory_.empty()) {
        char pattern[] = "/tmp/tamberlo-wine-run-XXXXXX";
        directory_ = mkdtemp(pattern);
        ownDirectory_ = true;
    }
    std::vector<std::string> command = {"wine", program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    process_ = std::make_unique<HostProcess>(command, prefix.environment(), directory_);
}

WineProgram::~WineProgram()
{
    // Ended by hand, because members are destroyed only after this body: the program must be gone
    // before its working folder is removed.
    process_.reset();
    if (ownDirectory_) {
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }
}
