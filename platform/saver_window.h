#pragma once

// Screen-saver mode: drawing into a window that belongs to a screen saver
// or a locker (an X window), or to the Screen Saver Settings' preview (a
// Windows HWND, drawn into through a child window covering its client area
// and following its size). The window is never changed: not moved, resized,
// mapped, raised, retitled, and its cursor is left alone.
struct PlatformWindow;

// Starts the window system without inhibiting screen saving: SDL on its X11
// driver whatever else is asked for (the window is an X window). False with
// the reason on stderr when no display can be reached.
bool platformStartSaverVideo();

// The root window of the default screen; on Windows the desktop window.
unsigned long platformRootWindowId();

// Takes the window for drawing with a GL context made for its visual (or,
// without GL, through platformFramePixels), and follows its size and its
// destruction (WM_SIZE, WM_CLOSE); its size now in width and height. Key
// presses do not reach the program. Null, with one line on stderr, when
// there is no such window. Taken again after platformDestroyWindow, which
// leaves the X window itself alone.
PlatformWindow* platformAdoptWindow(unsigned long id, void* userData, int* width, int* height,
                                    bool withGl = true);
