#include "platform/background_thread.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

static constexpr int kNiceness = 10;

std::thread startBackgroundThread(std::function<void()> body)
{
    // The new thread inherits the mask it is started with.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread thread([body = std::move(body)] {
        // On Linux a thread's niceness is its own.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness);
        body();
    });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread;
}
