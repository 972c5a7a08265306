#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A process of the build machine in a process group of its own, its output
// kept in files; the group is killed if still running when the object goes.
class HostProcess {
public:
    // environment: extra entries "NAME=value"; "NAME=" alone removes NAME.
    // directory: where it starts; empty for the caller's.
    HostProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                const std::string& directory);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    pid_t pid() const { return pid_; }
    // True when it ended within the time; *status is its exit status, or
    // -1000 - the signal that ended it.
    bool waitForExit(double seconds, int* status);
    bool isRunning();
    void kill();
    std::string output() const;
    std::string errorOutput() const;

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
    std::string files_;
};

// Runs command to its end within seconds; its exit status, or -1 when it
// did not end in time (it is killed then). Its stdout in *output if given.
int runHostCommand(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                   double seconds, std::string* output = nullptr, const std::string& directory = {});
