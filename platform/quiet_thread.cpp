#include "platform/quiet_thread.h"

#include <pthread.h>
#include <signal.h>

std::thread startQuietThread(std::function<void()> body)
{
    // The new thread inherits the mask it is started with.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread thread(std::move(body));
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread;
}
