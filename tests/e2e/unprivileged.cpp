/*
 * Sets up a throwaway directory under /tmp with a copy of the program, then runs commands from it,
 * as nobody when the tests run as root. The constructor gathers NAME=value entries, start() forks
 * and applies them in the child, and run() and startXScreenSaver() build on start() and
 * reapWithin(). The free functions read /proc to find processes by executable, look up their
 * environment and tell whether they have ended. A pid from start() is a child of the test and is
 * the caller's to reap; the destructor removes the directory but ends no process.
 */
#include "unprivileged.h"

#include "waiting.h"

#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>

static void copyFile(const std::string& from, const std::string& to, mode_t mode)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    out.close();
    // Set explicitly, since the mode of a newly created file is narrowed by the umask.
    chmod(to.c_str(), mode);
}

UnprivilegedHome::UnprivilegedHome()
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/tamberlo-saver-home-XXXXXX";
    path_ = mkdtemp(pattern);
    chmod(path_.c_str(), 0755);
    // Both ids stay -1 when the tests are not root or there is no nobody; start() then switches no
    // user, and chown leaves the owner as it is.
    if (geteuid() == 0) {
        if (const passwd* nobody = getpwnam("nobody")) {
            uid_ = static_cast<int>(nobody->pw_uid);
            gid_ = static_cast<int>(nobody->pw_gid);
        }
        if (chown(path_.c_str(), static_cast<uid_t>(uid_), static_cast<gid_t>(gid_)) != 0) {
        }
    }
    const char* binary = std::getenv("TAMBERLO_BINARY");
    program_ = path_ + "/tamberlo";
    copyFile(binary != nullptr ? binary : "tamberlo", program_, 0755);

    // The X server's cookie, and the sanitizer run's preload and suppressions,
    // may sit where that user cannot read them.
    if (const char* authority = std::getenv("XAUTHORITY")) {
        const char* display = std::getenv("DISPLAY");
        const std::string copy = path_ + "/.Xauthority";
        const std::string command = std::string("xauth -f '") + authority + "' extract '" + copy + "' '" +
                                    (display != nullptr ? display : "") + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) {
        }
        // xauth makes its file readable by the owner alone, which here is the test's user.
        chmod(copy.c_str(), 0644);
        environment_.push_back("XAUTHORITY=" + copy);
    }
    if (const char* preload = std::getenv("LD_PRELOAD"); preload != nullptr && preload[0] != '\0') {
        std::stringstream paths(preload);
        std::string path, copies;
        while (paths >> path)
            copies += (copies.empty() ? "" : " ") + copyIn(path);
        environment_.push_back("LD_PRELOAD=" + copies);
    }
    for (const char* name : {"LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* value = std::getenv(name);
        if (value == nullptr)
            continue;
        std::string options = value;
        const size_t at = options.find("suppressions=");
        if (at != std::string::npos) {
            const size_t start = at + std::strlen("suppressions=");
            const size_t end = options.find(':', start);
            // From "suppressions=/a/lsan.supp:verbosity=1" this takes "/a/lsan.supp"; without a
            // colon the path runs to the end of the options.
            const std::string file = options.substr(start, end == std::string::npos ? end : end - start);
            options.replace(start, file.size(), copyIn(file));
        }
        environment_.push_back(std::string(name) + "=" + options);
    }
    environment_.push_back("HOME=" + path_);
}

UnprivilegedHome::~UnprivilegedHome()
{
    const std::string command = "rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0) {
    }
}

std::string UnprivilegedHome::copyIn(const std::string& file)
{
    // "/usr/lib/libx.so" becomes "libx.so", and a name without a slash is kept whole, as npos + 1
    // is 0. Files of the same base name share one copy, the last one written.
    const std::string copy = path_ + "/" + file.substr(file.rfind('/') + 1);
    copyFile(file, copy, 0644);
    return copy;
}

std::string UnprivilegedHome::copyProgramIn(const std::string& file)
{
    const std::string copy = path_ + "/" + file.substr(file.rfind('/') + 1);
    copyFile(file, copy, 0755);
    return copy;
}

void UnprivilegedHome::write(const std::string& name, const std::string& text)
{
    const std::string file = path_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // owner changes.
    std::ofstream(file) << text;
    if (uid_ >= 0 && chown(file.c_str(), static_cast<uid_t>(uid_), static_cast<gid_t>(gid_)) != 0) {
    }
}

pid_t UnprivilegedHome::start(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                              const std::string& log)
{
    // setpriv executes the command in its own place, so the forked pid remains the command's.
    std::vector<std::string> line;
    if (uid_ >= 0)
        line = {"setpriv", "--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_), "--clear-groups"};
    line.insert(line.end(), command.begin(), command.end());
    const std::string logPath = path_ + "/" + log;
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The caller's entries come second and so override the home's.
    for (const std::vector<std::string>* list : std::initializer_list<const std::vector<std::string>*>{&environment_, &environment}) {
        for (const std::string& entry : *list) {
            // Split at the first equals sign only: the value of "ASAN_OPTIONS=suppressions=/a" is
            // "suppressions=/a".
            const size_t equals = entry.find('=');
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
    }
    if (chdir(path_.c_str()) != 0)
        _exit(120);
    // Appending lets successive run() calls share commands.log, and keeps stdout and stderr from
    // overwriting each other.
    const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, 0);
    dup2(out, 1);
    dup2(out, 2);
    // The pointers lead into the strings of `line`, which must stay unchanged until execvp.
    std::vector<char*> argv;
    for (std::string& word : line)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // _exit skips the exit handlers and stdio buffers the child inherited from the test.
    _exit(127);
}

int reapWithin(pid_t pid, double seconds)
{
    int status = 0;
    // waitpid gives 0 while the child runs and its pid just once, when it is reaped; waitUntil
    // stops at that first success, so the status is kept.
    if (!waitUntil(seconds, [&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int UnprivilegedHome::run(const std::vector<std::string>& command)
{
    return reapWithin(start(command, {}, "commands.log"), 30.0);
}

std::vector<pid_t> processesOf(const std::string& path)
{
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return found;
    while (dirent* entry = readdir(proc)) {
        // Names that are not numbers, such as "self", give 0 and are skipped.
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        char target[4096];
        const std::string link = "/proc/" + std::string(entry->d_name) + "/exe";
        // readlink adds no terminating null, hence the explicit size below; a link that cannot be
        // read gives -1 and its process is passed over.
        const ssize_t size = readlink(link.c_str(), target, sizeof target - 1);
        if (size > 0 && std::string(target, static_cast<size_t>(size)) == path && !hasEnded(pid))
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

std::string environmentOf(pid_t pid, const std::string& name)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::string entry;
    // Entries are separated by null bytes. Matching name and "=" at the very start keeps DISPLAY
    // from finding WAYLAND_DISPLAY.
    while (std::getline(file, entry, '\0')) {
        if (entry.rfind(name + "=", 0) == 0)
            return entry.substr(name.size() + 1);
    }
    return {};
}

bool hasEnded(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat))
        return true;
    // The command name in parentheses may itself hold spaces and parentheses, so the last one
    // counts: in "42 (my) app) Z 1" it is at 11 and the state at 13.
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z' || stat[close + 2] == 'X';
}

std::string UnprivilegedHome::text(const std::string& name) const
{
    std::ifstream file(path_ + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

pid_t UnprivilegedHome::startXScreenSaver(const std::string& options, const std::string& settings)
{
    // `settings` goes in verbatim, so each of its lines must bring its own newline, or "programs:"
    // would join the last one.
    write(".xscreensaver",
          "mode: one\n"
          "selected: 0\n"
          "splash: False\n"
          "lock: False\n"
          "fade: False\n"
          "unfade: False\n"
          "dpmsEnabled: False\n"
          "timeout: 0:30:00\n"
          "cycle: 0:00:00\n" +
          settings +
          "programs: \\\n"
          "  GL: " + program_ + " " + options + " \\n\n");
    const pid_t daemon = start({"xscreensaver", "--no-splash", "--verbose"}, {}, "xscreensaver.log");
    // Each poll runs a whole command, which may itself take up to run()'s limit, so the wait can
    // outlast 20 seconds.
    if (waitUntil(20.0, [&] { return run({"xscreensaver-command", "-version"}) == 0; }))
        return daemon;
    kill(daemon, SIGTERM);
    reapWithin(daemon, 5.0);
    return 0;
}

std::vector<pid_t> waitForDisplayModes(const UnprivilegedHome& home, std::size_t count, double seconds)
{
    std::vector<pid_t> modes;
    // `modes` is refilled on every poll, so a timeout returns the latest list. More than `count`
    // processes keep it waiting just as fewer do.
    waitUntil(seconds, [&] {
        modes = processesOf(home.program());
        // Its executable is named a moment before exec has set out its
        // environment, which the tests read the given window from.
        for (const pid_t mode : modes)
            if (environmentOf(mode, "DISPLAY").empty())
                return false;
        return modes.size() == count;
    });
    return modes;
}
