/*
 * Reads a process's memory and CPU time from text files under /proc, opened afresh on each call,
 * so nothing is kept between calls. The idle wait compares two CPU readings taken a short pause
 * apart.
 */
#include "process_stats.h"

#include "waiting.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

long residentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

double cpuSeconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(file, text))
        return -1.0;
    // The command name may hold spaces; the fields after it are plain.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    // Skips the parenthesis and the space after it, so the first word read is field 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // State is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14)
            utime = std::stoull(field);
        else if (index == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool waitUntilIdle(pid_t pid, double seconds)
{
    return waitUntil(seconds, [&] {
        const double before = cpuSeconds(pid);
        pauseFor(0.25);
        // At 100 clock ticks a second, one tick (0.01 s) within the pause still passes and two
        // (0.02 s) do not.
        return cpuSeconds(pid) - before < 0.0125;
    });
}
