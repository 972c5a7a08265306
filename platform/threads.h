#pragma once

// Names the calling thread, as debuggers and process viewers show it; a
// name too long for the system is cut short.
void platformNameThread(const char* name);

// The processors this process may run on: fewer than the machine has when
// an affinity mask or a container limits it.
int platformUsableProcessors();
