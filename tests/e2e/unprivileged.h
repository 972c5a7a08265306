#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// Screen savers and lockers refuse to run display modes as root; the tests
// run them as nobody then (as themselves otherwise), in a throwaway home that
// holds a copy of the program and whatever of the test's environment that
// user must be able to read.
class UnprivilegedHome {
public:
    UnprivilegedHome();
    ~UnprivilegedHome();
    const std::string& path() const { return path_; }
    // The copy of the program under test, which that user can run.
    const std::string& program() const { return program_; }

    // A copy in the home of a program that user is to run; its path.
    std::string copyProgramIn(const std::string& file);
    // Writes a file into the home, owned by that user.
    void write(const std::string& name, const std::string& text);
    // Starts the command as that user with HOME, XAUTHORITY and the
    // sanitizers' files pointing into the home; its output goes to `log`
    // there. The pid is that of the command itself.
    pid_t start(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                const std::string& log);
    // Runs the command so and waits; its exit code.
    int run(const std::vector<std::string>& command);
    // A file of the home as text; empty when there is none.
    std::string text(const std::string& name) const;
    // Starts XScreenSaver so, its one display mode the program under test
    // with `options`, and waits until it answers commands. Its pid, or 0 if
    // it never answered; it logs to xscreensaver.log. `settings` are more
    // lines of its ~/.xscreensaver.
    pid_t startXScreenSaver(const std::string& options, const std::string& settings = "");

private:
    std::string copyIn(const std::string& file);
    std::vector<std::string> environment_;
    std::string path_;
    std::string program_;
    int uid_ = -1;
    int gid_ = -1;
};

// The pids of the running processes whose executable is `path`.
std::vector<pid_t> processesOf(const std::string& path);
// The copies of the program running in the home, once `count` of them are
// and each has its environment, or what runs when the time is up.
std::vector<pid_t> waitForDisplayModes(const UnprivilegedHome& home, std::size_t count, double seconds);
// A variable of a process's environment; empty when it has none.
std::string environmentOf(pid_t pid, const std::string& name);
// A process that has ended: gone, or a zombie waiting for its parent.
bool hasEnded(pid_t pid);

// The exit status of the child pid, -1 when it ended otherwise; one that has
// not ended within seconds is killed, so that a hung peer fails the test
// instead of hanging it.
int reapWithin(pid_t pid, double seconds);
