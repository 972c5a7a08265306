// Frames drawn on the CPU, shown with GDI: no GL at all on this path.
#include "platform/win32/win32_shared.h"

bool platformFramePixels(PlatformWindow* window, int width, int height, PlatformPixels* pixels)
{
    *pixels = PlatformPixels{};
    if (width <= 0 || height <= 0 || !window->isWithoutGl)
        return false;
    window->frame.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    window->frameWidth = width;
    window->frameHeight = height;
    *pixels = {window->frame.data(), width, height, width};
    return true;
}

void platformPresentPixels(PlatformWindow* window)
{
    if (window->frame.empty())
        return;
    // 0xFFRRGGBB words are what a 32-bit BI_RGB bitmap holds; a negative
    // height puts the top row first.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = window->frameWidth;
    info.bmiHeader.biHeight = -window->frameHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(window->hdc, 0, 0, static_cast<DWORD>(window->frameWidth),
                      static_cast<DWORD>(window->frameHeight), 0, 0, 0, static_cast<UINT>(window->frameHeight),
                      window->frame.data(), &info, DIB_RGB_COLORS);
    // GDI may hold drawing back in a batch of the thread's; the frame is to
    // be seen now, not when the thread next waits for messages.
    GdiFlush();
}
