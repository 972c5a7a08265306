/*
 * Starts a private sway process, runs short-lived clients against it and takes it down again. The
 * constructor prepares two temporary directories, spawns sway and polls until its sockets appear;
 * the destructor ends the process before removing both directories. Clients go through the same
 * spawn helper, are waited for one at a time, and leave their standard output in one shared file
 * that is read back as text or as a picture. Error output collects in the log directory, from
 * which log() reads it.
 */
#include "sway_session.h"

#include "waiting.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Also written out as digits in asUser's setpriv options; the two must agree, or sway would not
// own its runtime directory.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Starts argv with exactly the given environment, stdout to a file or
// /dev/null and stderr to another; the child's pid.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& outPath, const std::string& errPath)
{
    // The parent returns at once with the pid; everything below runs in the child.
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const int nothing = open("/dev/null", O_RDWR);
    // Output is truncated so that it holds the latest run only, while errors are appended so that
    // the log keeps all clients.
    const int out = outPath.empty() ? nothing : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(nothing, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> args, env;
    // The pointers borrow from the caller's strings, which outlive the exec; both arrays must end
    // in a null pointer.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    execvpe(args[0], args.data(), env.data());
    // Reached only when the exec failed. _exit skips the exit handlers and stdio buffers copied
    // from the test process; 127 is the shell's status for a command not found.
    _exit(127);
}

// setpriv replaces itself with the program, so the pid from spawn stays the one to signal and wait
// for.
std::vector<std::string> asUser(bool asNobody, std::vector<std::string> argv)
{
    if (asNobody)
        argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return argv;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

SwaySession::SwaySession()
{
    asNobody_ = geteuid() == 0;
    char runtimePattern[] = "/tmp/tamberlo-sway-XXXXXX";
    char logsPattern[] = "/tmp/tamberlo-sway-logs-XXXXXX";
    if (mkdtemp(runtimePattern) == nullptr || mkdtemp(logsPattern) == nullptr)
        return;
    runtime_ = runtimePattern;
    logs_ = logsPattern;
    const std::string config = runtime_ + "/config";
    std::ofstream(config) << "output HEADLESS-1 resolution " << kWidth << "x" << kHeight << "\n";
    // sway must create its sockets here as the unprivileged user. The log directory keeps its
    // owner, because spawn opens the logs before setpriv changes the user.
    if (asNobody_ && (chown(runtime_.c_str(), kNobody, kNoGroup) != 0 || chown(config.c_str(), kNobody, kNoGroup) != 0))
        return;
    chmod(runtime_.c_str(), 0700);
    const std::vector<std::string> environment = {
        "PATH=/usr/local/bin:/usr/bin:/bin",
        "HOME=" + runtime_,
        "XDG_RUNTIME_DIR=" + runtime_,
        "WLR_BACKENDS=headless",
        "WLR_RENDERER=pixman",
        "WLR_LIBINPUT_NO_DEVICES=1",
    };
    sway_ = spawn(asUser(asNobody_, {"sway", "-c", config}), environment, "", logs_ + "/sway.log");
    // Root reads the directory whoever owns it.
    isRunning_ = waitUntil(15.0, [&] {
        // An early death of sway ends the wait at once; the pid of -1 then makes the whole
        // condition false and tells the destructor there is nothing to kill.
        if (waitpid(sway_, nullptr, WNOHANG) == sway_) {
            sway_ = -1;
            return true;
        }
        struct stat st;
        if (stat((runtime_ + "/" + kDisplay).c_str(), &st) != 0)
            return false;
        DIR* dir = opendir(runtime_.c_str());
        if (dir == nullptr)
            return false;
        // The IPC socket's full name is not known beforehand, so it is found by its prefix.
        while (const dirent* entry = readdir(dir))
            if (std::strncmp(entry->d_name, "sway-ipc.", 9) == 0)
                ipcSocket_ = runtime_ + "/" + entry->d_name;
        closedir(dir);
        return !ipcSocket_.empty();
    }) && sway_ > 0;
}

SwaySession::~SwaySession()
{
    if (sway_ > 0) {
        kill(sway_, SIGTERM);
        // Five seconds to end by itself, then SIGKILL, after which the blocking wait reaps the
        // process.
        if (!waitUntil(5.0, [&] { return waitpid(sway_, nullptr, WNOHANG) == sway_; })) {
            kill(sway_, SIGKILL);
            waitpid(sway_, nullptr, 0);
        }
    }
    // Both names are empty if the directories could not be made. A failed removal is ignored.
    if (!runtime_.empty() && std::system(("rm -rf '" + runtime_ + "' '" + logs_ + "'").c_str()) != 0) {
    }
}

std::vector<std::string> SwaySession::clientEnvironment() const
{
    return {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + runtime_, "XDG_RUNTIME_DIR=" + runtime_,
            std::string("WAYLAND_DISPLAY=") + kDisplay, "SWAYSOCK=" + ipcSocket_};
}

int SwaySession::client(const std::vector<std::string>& arguments, std::string* output)
{
    const std::string outPath = logs_ + "/client.out";
    const pid_t pid = spawn(asUser(asNobody_, arguments), clientEnvironment(), outPath, logs_ + "/clients.log");
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    if (output != nullptr)
        *output = fileText(outPath);
    // Exit statuses are 0 to 255; death by a signal gives a value below -1000, such as -1009 for
    // SIGKILL, distinct from the -1 of a failed wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
}

std::string SwaySession::tree()
{
    std::string text;
    // The exit status is dropped, so a failed call shows only in the text.
    client({"swaymsg", "-t", "get_tree"}, &text);
    return text;
}

std::vector<unsigned char> SwaySession::screenshot(int* width, int* height)
{
    std::string ppm;
    std::vector<unsigned char> rgb;
    *width = *height = 0;
    if (client({"grim", "-t", "ppm", "-"}, &ppm) != 0)
        return rgb;
    // P6, width, height, 255, one white space, then the rows.
    std::istringstream header(ppm);
    std::string magic;
    int maxValue = 0;
    header >> magic >> *width >> *height >> maxValue;
    // Reading stops right after the 255, and exactly one byte is skipped, since pixel bytes may
    // look like white space too. For "P6\n1280 720\n255\n" the position is 15, the rows start at
    // 16 and take 2764800 bytes.
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    const size_t size = static_cast<size_t>(*width) * *height * 3;
    if (magic != "P6" || maxValue != 255 || ppm.size() < start + size) {
        *width = *height = 0;
        return rgb;
    }
    rgb.assign(ppm.begin() + static_cast<long>(start), ppm.begin() + static_cast<long>(start + size));
    return rgb;
}

std::string SwaySession::log() const
{
    return fileText(logs_ + "/sway.log") + fileText(logs_ + "/clients.log");
}
