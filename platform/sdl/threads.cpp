/*
 * Gives the calling thread its name through pthreads and counts the processors its affinity mask
 * allows.
 */
#include "platform/threads.h"

#include <pthread.h>
#include <sched.h>

#include <thread>

void platformNameThread(const char* name)
{
    char shortName[16] = {};  // Linux keeps 15 characters
    for (int i = 0; i < 15 && name[i] != '\0'; ++i)
        shortName[i] = name[i];
    pthread_setname_np(pthread_self(), shortName);
}

int platformUsableProcessors()
{
    cpu_set_t set;
    // A mask of 3 processors on a machine with 8 gives 3; if the mask cannot be read, the hardware
    // figure stands in, which may be 0.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}
