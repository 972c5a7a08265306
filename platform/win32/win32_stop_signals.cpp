// Windows has no signals: the console's control events (Ctrl+C, Ctrl+Break,
// the console closing, log-off, shut-down) take their place, and each
// becomes a WM_CLOSE to the program's window, which ends the run cleanly.
#include "platform/stop_signals.h"
#include "platform/win32/win32_shared.h"

#include <csignal>
#include <cstdio>

#ifndef STATUS_CONTROL_C_EXIT
#define STATUS_CONTROL_C_EXIT 0xC000013AL
#endif

static volatile LONG gStopSignal = 0;

// Called on a thread of the system's own.
static BOOL WINAPI noteControlEvent(DWORD event)
{
    int signal = SIGTERM;
    if (event == CTRL_C_EVENT)
        signal = SIGINT;
    else if (event == CTRL_BREAK_EVENT)
        signal = SIGBREAK;
    InterlockedCompareExchange(&gStopSignal, signal, 0);
    if (win32LastWindow != nullptr)
        PostMessageA(win32LastWindow, WM_CLOSE, 0, 0);
    return TRUE;
}

void platformCatchStopSignals()
{
    SetConsoleCtrlHandler(noteControlEvent, TRUE);
}

bool platformStopRequested()
{
    return gStopSignal != 0;
}

void platformNoteStopSignals()
{
    SetConsoleCtrlHandler(noteControlEvent, TRUE);
}

int platformStopSignal()
{
    return static_cast<int>(gStopSignal);
}

void platformEndBySignal(int /*signal*/)
{
    std::fflush(nullptr);
    // What a console reports for a program that Ctrl+C ended.
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}
