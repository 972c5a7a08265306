// Windows shows frames through its own compositor, out of a program's
// sight; under Wine the X server is the host's. Neither is measured.
#include "bench/x_server_cpu.h"

int findXServer()
{
    return 0;
}

double xServerCpu(int)
{
    return 0.0;
}
