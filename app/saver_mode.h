#pragma once

// Screen-saver mode: the kaleidoscope drawn into a window that a screen saver
// or a locker owns (or the root window when windowId is 0), until a stop
// signal or the window's destruction. No key acts, no snapshot is written,
// screen saving is never held off. Returns the process exit code: 0, or 1
// when there is no such window or nothing can be drawn into it.
int runSaverMode(unsigned long windowId);

struct PlatformWindow;

// The same run in a window that `take` gives for the id (0: the root
// window's), as platformAdoptWindow does; a screen saver that makes its
// own window passes its own.
using TakeSaverWindow = PlatformWindow* (*)(unsigned long id, void* userData, int* width, int* height,
                                             bool withGl);
int runSaverModeIn(TakeSaverWindow take, unsigned long windowId);
