/*
 * Turns SIGTERM, SIGINT and SIGHUP into a flag that the program polls; the handler does nothing
 * but set it, which is within what a signal handler may do.
 */
#include "platform/stop_signals.h"

#include <csignal>
#include <initializer_list>

static volatile std::sig_atomic_t gStopRequested = 0;

static void noteStop(int)
{
    gStopRequested = 1;
}

void platformCatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    // Left at its default, SIGUSR1 would end the process.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGUSR1, &ignore, nullptr);
}

bool platformStopRequested()
{
    return gStopRequested != 0;
}
