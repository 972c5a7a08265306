#pragma once

// Screen-saver mode: drawing into an X window that belongs to a screen saver
// or a locker. The window is never changed: not moved, resized, mapped,
// raised, retitled, and its cursor is left alone.
struct PlatformWindow;

// Starts SDL on its X11 driver whatever else is asked for (the window is an
// X window), without inhibiting screen saving. False with the reason on
// stderr when no X display can be reached.
bool platformStartSaverVideo();

// The root window of the default screen.
unsigned long platformRootWindowId();

// Takes the X window for drawing with a GL context made for its visual (or,
// without GL, through platformFramePixels), and follows its size and its
// destruction (WM_SIZE, WM_CLOSE); its size now in width and height. Key
// presses do not reach the program. Null, with one line on stderr, when
// there is no such window. Taken again after platformDestroyWindow, which
// leaves the X window itself alone.
PlatformWindow* platformAdoptWindow(unsigned long id, void* userData, int* width, int* height,
                                    bool withGl = true);
