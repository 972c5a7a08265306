#pragma once

#include <cstdint>

struct AppWindow;
struct PlatformWindow;

// The private message that ends a pass so the next one uses the other mode.
constexpr unsigned WM_TOGGLEFULLSCREEN = 0x0401;

void requestQuit(AppWindow& app);
void requestToggleFullScreen(AppWindow& app);
void reshapeMirror(int width, int height);

// Handles one message of the window; false asks for the default handling.
bool windowProc(PlatformWindow* hWnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
