#pragma once

// SIGTERM, SIGINT and SIGHUP ask the program to end cleanly; SIGUSR1 (what a
// locker sends when its password dialog closes) is ignored.
void platformCatchStopSignals();
bool platformStopRequested();

// Where the window system already turns SIGTERM and SIGINT into a quit, they
// are only noted as they come, and handled as before; SIGHUP is noted and
// becomes that same quit.
void platformNoteStopSignals();

// The first stop signal that came, caught or noted; 0 when none did.
int platformStopSignal();

// Ends the process by that signal with its default disposition, once all is
// released, so that the parent sees what ended it rather than an exit.
[[noreturn]] void platformEndBySignal(int signal);
