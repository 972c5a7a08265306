#include "platform/stop_signals.h"

#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <unistd.h>

static volatile std::sig_atomic_t gStopSignal = 0;
// What handled SIGTERM and SIGINT before they were noted, by signal number.
static void (*gHandledBefore[NSIG])(int) = {};

static void noteStop(int signal)
{
    if (gStopSignal == 0)
        gStopSignal = signal;
}

static void noteAndPassOn(int signal)
{
    noteStop(signal);
    if (gHandledBefore[signal] != nullptr)
        gHandledBefore[signal](signal);
}

void platformCatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGUSR1, &ignore, nullptr);
}

bool platformStopRequested()
{
    return gStopSignal != 0;
}

// The window system knows no hang-up: it is noted as the stop, then passed
// on as the SIGTERM it does know, so that its quit wakes even a wait.
static void noteHangUp(int signal)
{
    noteStop(signal);
    raise(SIGTERM);
}

void platformNoteStopSignals()
{
    for (int signal : {SIGTERM, SIGINT}) {
        struct sigaction current = {};
        sigaction(signal, nullptr, &current);
        // A signal left at its default ends the process by itself, and one
        // that is ignored stays ignored.
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler == SIG_DFL ||
            current.sa_handler == SIG_IGN || current.sa_handler == noteAndPassOn)
            continue;
        gHandledBefore[signal] = current.sa_handler;
        struct sigaction action = current;
        action.sa_handler = noteAndPassOn;
        sigaction(signal, &action, nullptr);
    }
    struct sigaction hangUp = {};
    sigaction(SIGHUP, nullptr, &hangUp);
    // Under nohup a hang-up stays ignored.
    if (gHandledBefore[SIGTERM] == nullptr || hangUp.sa_handler != SIG_DFL || (hangUp.sa_flags & SA_SIGINFO) != 0)
        return;
    hangUp.sa_handler = noteHangUp;
    sigemptyset(&hangUp.sa_mask);
    sigaction(SIGHUP, &hangUp, nullptr);
}

int platformStopSignal()
{
    return gStopSignal;
}

void platformEndBySignal(int signal)
{
    std::fflush(nullptr);
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // Not reached: the default disposition of every stop signal ends the process.
    _exit(128 + signal);
}
