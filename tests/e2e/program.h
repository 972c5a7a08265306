#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The real tamberlo binary, started in a directory of its own, its stdout and
// stderr kept in files. Killed if still running when the object goes.
class Program {
public:
    // Extra environment entries "NAME=value"; "NAME=" alone removes NAME.
    // It runs in workingDirectory where one is given (its output files stay
    // in directory()).
    explicit Program(const std::vector<std::string>& environment = {},
                     const std::vector<std::string>& arguments = {}, const std::string& workingDirectory = {});
    ~Program();

    pid_t pid() const { return pid_; }
    const std::string& directory() const { return directory_; }

    // True when the process ended within the time; its exit code in *code
    // (-1000 - signal when killed by a signal).
    bool waitForExit(double seconds, int* code);
    bool isRunning();
    std::string errorOutput() const;
    std::string output() const;

private:
    pid_t pid_ = -1;
    std::string directory_;
};

std::string tamberloBinary();

// In a child before it executes: each entry "NAME=value" set, "NAME=" alone
// removed.
void applyEnvironment(const std::vector<std::string>& environment);
