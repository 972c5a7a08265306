#pragma once

// The X server a run draws on (Xvfb in the benchmarks): its process id, 0
// where there is none to be seen (Windows), and its CPU seconds so far.
int findXServer();
double xServerCpu(int pid);
