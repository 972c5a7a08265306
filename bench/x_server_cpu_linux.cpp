// The Xvfb of the run's display, found through /proc.
#include "bench/x_server_cpu.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The X server this run draws on: the Xvfb that scripts/with-xvfb.sh
// started, or the one whose command line names our display. Its CPU is the cost of showing the frames.
int findXServer()
{
    // scripts/with-xvfb.sh says which it started.
    if (const char* pid = std::getenv("XVFB_PID"); pid != nullptr && std::atoi(pid) > 0)
        return std::atoi(pid);
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr)
        return 0;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return 0;
    int found = 0;
    while (dirent* entry = readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        const std::string path = "/proc/" + std::string(entry->d_name) + "/cmdline";
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr)
            continue;
        char line[512] = {};
        const std::size_t n = std::fread(line, 1, sizeof line - 1, f);
        std::fclose(f);
        const std::string program(line);
        std::string first;
        if (std::strlen(line) + 1 < n)
            first = line + std::strlen(line) + 1;
        if (program.size() >= 4 && program.compare(program.size() - 4, 4, "Xvfb") == 0 && first == display)
            found = pid;
    }
    closedir(proc);
    return found;
}

double xServerCpu(int serverPid)
{
    if (serverPid == 0)
        return 0.0;
    const std::string path = "/proc/" + std::to_string(serverPid) + "/stat";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr)
        return 0.0;
    char text[1024] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = '\0';
    // Fields 14 and 15, user and system ticks, after the parenthesised name.
    const char* p = std::strrchr(text, ')');
    if (p == nullptr)
        return 0.0;
    unsigned long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
        return 0.0;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
