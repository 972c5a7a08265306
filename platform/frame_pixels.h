#pragma once

#include <cstdint>

// A window shown without GL: the program draws each frame into memory the
// window layer hands out and then shows it. Only for a window made or
// adopted without GL (no context may ever be made for it).
struct PlatformWindow;

// 0xFFRRGGBB words (bytes B, G, R, A in memory), top row first.
struct PlatformPixels {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // words from one row to the next
};

// Memory for the next frame, width by height: the frame's own size, which
// the window follows through its size messages. False, with the reason on
// stderr (once), when the window cannot be shown this way; always false
// for a window made or adopted with GL.
bool platformFramePixels(PlatformWindow* window, int width, int height, PlatformPixels* pixels);

// Shows what was drawn into the pixels last handed out.
void platformPresentPixels(PlatformWindow* window);
