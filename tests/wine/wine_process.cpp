/*
 * Starts a command with fork and exec in a process group of its own, sends its output to files in
 * a temporary folder, and polls for its end. isRunning() is the one place that reaps the child and
 * records its status; waitForExit() and kill() both go through it. The files live as long as the
 * HostProcess, so output has to be read before it is destroyed.
 */
#include "wine_process.h"

#include "../e2e/program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

static std::string fileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

HostProcess::HostProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                         const std::string& directory)
{
    char pattern[] = "/tmp/tamberlo-wine-process-XXXXXX";
    files_ = mkdtemp(pattern);
    const std::string outputPath = files_ + "/stdout.txt";
    const std::string errorPath = files_ + "/stderr.txt";
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ != 0)
        return;
    // The child leads a new group whose id is its pid, so kill() can reach the processes it starts
    // as well.
    setpgid(0, 0);
    applyEnvironment(environment);
    // The child leaves through _exit, so it never runs on into the caller's code or its exit
    // handlers. A folder that cannot be entered shows as exit status 120, a command that cannot be
    // run as 127.
    if (!directory.empty() && chdir(directory.c_str()) != 0)
        _exit(120);
    const int nothing = open("/dev/null", O_RDWR);
    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(nothing, 0);
    dup2(output, 1);
    dup2(error, 2);
    execvp(argv[0], argv.data());
    _exit(127);
}

HostProcess::~HostProcess()
{
    kill();
    std::error_code ignored;
    std::filesystem::remove_all(files_, ignored);
}

bool HostProcess::isRunning()
{
    // Once reaped, the pid must not be waited for again: waitpid would fail, and the process would
    // look as if it were still running. A failed fork leaves pid_ at -1 and counts as not running.
    if (ended_ || pid_ <= 0)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_)
        return true;
    ended_ = true;
    // Exit statuses are 0 to 255, so signals stay apart from them: SIGKILL, 9, gives -1009.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
    return false;
}

bool HostProcess::waitForExit(double seconds, int* status)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (isRunning()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status != nullptr)
        *status = status_;
    // False after a failed fork, when there was no process to end.
    return pid_ > 0;
}

void HostProcess::kill()
{
    if (!isRunning())
        return;
    ::kill(-pid_, SIGKILL);
    // Waits so that the killed child is reaped and does not stay behind as a zombie.
    waitForExit(10.0, nullptr);
}

std::string HostProcess::output() const
{
    return fileText(files_ + "/stdout.txt");
}

std::string HostProcess::errorOutput() const
{
    return fileText(files_ + "/stderr.txt");
}

int runHostCommand(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                   double seconds, std::string* output, const std::string& directory)
{
    HostProcess process(command, environment, directory);
    int status = -1;
    // On a timeout *output is left untouched, and the destructor kills the group.
    if (!process.waitForExit(seconds, &status))
        return -1;
    if (output != nullptr)
        *output = process.output();
    return status;
}
