#pragma once

// SIGTERM, SIGINT and SIGHUP ask the program to end cleanly; SIGUSR1 (what a
// locker sends when its password dialog closes) is ignored.
void platformCatchStopSignals();
bool platformStopRequested();
