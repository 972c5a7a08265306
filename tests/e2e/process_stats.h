#pragma once

#include <sys/types.h>

// What the kernel says about a running process, from /proc.
// Resident set in KiB (VmRSS), or -1 when it cannot be read.
long residentKib(pid_t pid);
// User plus system CPU time of all its threads in seconds, or -1.
double cpuSeconds(pid_t pid);
