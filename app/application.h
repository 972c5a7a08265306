#pragma once

// The whole run: window passes until Esc or the window's close. Returns the
// process exit code: 0, or -1 when no window system can be started.
int runApplication();
