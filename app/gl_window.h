#pragma once

struct AppWindow;
struct AppWindowClass;

// A framed window's client area is this much narrower and shorter than the
// desktop.
constexpr int kFrameWidthLoss = 8;
constexpr int kFrameHeightLoss = 64;

bool registerWindowClass(AppWindowClass& windowClass);
void unregisterWindowClass(AppWindowClass& windowClass);

// On success the window is shown, its GL context is current (none is made
// for a window drawn on the CPU) and active is 1; on failure nothing of it
// is left.
bool createGLWindow(AppWindow& app);
bool destroyGLWindow(AppWindow& app);
