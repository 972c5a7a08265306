/*
 * Forks a child that runs the binary in a fresh temporary directory, with its stdout and stderr
 * sent to files there that the output methods read back on demand. The process id is the state
 * shared by the wait, running check and destructor: positive while there may be a child to
 * collect, -1 after waitForExit has collected it. The destructor ends a child still running before
 * it deletes the directory.
 */
#include "program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

std::string tamberloBinary()
{
    const char* path = std::getenv("TAMBERLO_BINARY");
    return path != nullptr ? path : "tamberlo";
}

void applyEnvironment(const std::vector<std::string>& environment)
{
    for (const std::string& entry : environment) {
        // Splits at the first equals sign, so A=b=c sets A to b=c.
        const size_t equals = entry.find('=');
        const std::string name = entry.substr(0, equals);
        const std::string value = entry.substr(equals + 1);
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

static std::string fileText(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

Program::Program(const std::vector<std::string>& environment, const std::vector<std::string>& arguments,
                 const std::string& workingDirectory)
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/tamberlo-e2e-XXXXXX";
    directory_ = mkdtemp(pattern);
    const std::string binary = tamberloBinary();
    // Absolute paths, so the files land here even when the child changes to another working
    // directory.
    const std::string errorPath = directory_ + "/stderr.txt";
    const std::string outputPath = directory_ + "/stdout.txt";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ != 0)
        return;
    applyEnvironment(environment);
    if (chdir(workingDirectory.empty() ? directory_.c_str() : workingDirectory.c_str()) != 0)
        _exit(120);
    const int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, 0);
    dup2(output, 1);
    dup2(error, 2);
    execv(binary.c_str(), argv.data());
    // Reached only if execv failed; _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
}

Program::~Program()
{
    if (pid_ > 0 && isRunning()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::string command = "rm -rf '" + directory_ + "'";
    if (std::system(command.c_str()) != 0) {
    }
}

bool Program::waitForExit(double seconds, int* code)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        // A child killed by SIGKILL, signal 9, gives -1009.
        if (done == pid_) {
            *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - WTERMSIG(status);
            // The id may be reused once collected, so the destructor must not signal it.
            pid_ = -1;
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool Program::isRunning()
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    // Zero means not yet ended. An ended child is collected here and its status dropped, so get
    // the exit code from waitForExit first.
    return waitpid(pid_, &status, WNOHANG) == 0;
}

std::string Program::errorOutput() const
{
    return fileText(directory_ + "/stderr.txt");
}

std::string Program::output() const
{
    return fileText(directory_ + "/stdout.txt");
}
