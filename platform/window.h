#pragma once

#include "platform/messages.h"

#include <cstdint>

// The window layer: one top-level GL window at a time, its messages in the
// Windows shape, message boxes, the high-resolution counter and sleeping.
struct PlatformWindow;
struct PlatformContext;

// Starts the window system; false when there is none to show a window on,
// with the reason on stderr.
bool platformStartVideo();
void platformStopVideo();

// The X display to use in place of DISPLAY's, before anything connects; the
// window then goes there, not to Wayland.
void platformUseXDisplay(const char* name);

bool platformDesktopSize(int* width, int* height);

// A hidden window whose client area is width by height (the whole desktop,
// borderless and above the others, when fullScreen), with a double-buffered
// RGBA visual and no depth buffer. userData is handed back
// by platformWindowUserData. Without GL it is shown through
// platformFramePixels (frame_pixels.h) and never gets a context.
PlatformWindow* platformCreateWindow(const char* title, int width, int height, bool fullScreen,
                                     void* userData, bool withGl = true);

// GL_RENDERER of the GL a window would get, asked without a window on X11
// (an off-screen buffer on a connection of our own, closed again), of a
// hidden, untitled window made and destroyed for the question elsewhere;
// false when no GL context can be had, or none that platformCreateContext
// would accept.
bool platformProbeGlRenderer(char* name, int size);
void platformShowWindow(PlatformWindow* window);
// The icon the desktop shows for the window: side x side RGBA pixels, rows
// top first. Where the window system has no icons, nothing.
void platformSetWindowIcon(PlatformWindow* window, const unsigned char* rgba, int side);
void platformDestroyWindow(PlatformWindow* window);
void* platformWindowUserData(PlatformWindow* window);
void platformShowCursor(bool show);

// A compatibility-profile GL context for the window; null when the GL cannot
// give one, with what is missing on stderr.
PlatformContext* platformCreateContext(PlatformWindow* window);
bool platformMakeCurrent(PlatformWindow* window, PlatformContext* context);
void platformDeleteContext(PlatformContext* context);
void platformSwapBuffers(PlatformWindow* window);

// The program's window procedure: true when it handled the message, false
// for the system's default handling. Where the window system sends a window
// messages itself (on Windows: sizes, closing, system commands, keys during
// a move), they come to it at once; without one they wait in the queue for
// platformPeekMessage with the rest. SDL sends nothing: its events all come
// through platformPeekMessage.
using PlatformWindowProc = bool (*)(PlatformWindow* window, unsigned message, std::uintptr_t wParam,
                                    std::intptr_t lParam);
void platformSetWindowProc(PlatformWindowProc proc);

// Removes the next message for the window, or false when none is waiting.
bool platformPeekMessage(PlatformWindow* window, PlatformMessage* message);
// Blocks until a message arrives.
void platformWaitMessage();
// Queues a message for the window and returns at once.
void platformPostMessage(PlatformWindow* window, unsigned message);

// A modal box with one OK button; its text also goes to stderr. Nothing at
// all while the window system is not started: there is nowhere to show it,
// and the failed start has already told why.
void platformMessageBox(const char* text, const char* caption);

// Logical pixels per inch for text: on X the resource Xft.dpi where set,
// else 96; on Windows that of the monitor the window is on.
int platformVerticalDpi();

std::int64_t platformCounter();
std::int64_t platformCounterFrequency();
void platformSleep(int milliseconds);
