#pragma once

#include <sys/types.h>

// What the kernel says about a running process, from /proc.
// Resident set in KiB (VmRSS), or -1 when it cannot be read.
long residentKib(pid_t pid);
// User plus system CPU time of all its threads in seconds, or -1.
double cpuSeconds(pid_t pid);
// Until the process uses next to no CPU (under 5 % of a core over a quarter
// of a second), as one that waits for events does; false when it has not
// gone quiet within the time.
bool waitUntilIdle(pid_t pid, double seconds);
