#pragma once

#include <cstdint>

// The window messages the shell's window procedure understands, with the
// numbers Windows gives them, so that the procedure reads the same on every
// platform.
enum : unsigned {
    WM_SIZE = 0x0005,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_SYSCOMMAND = 0x0112,
    WM_USER = 0x0400,
};

// System commands (WM_SYSCOMMAND's wParam) the window refuses while it has
// the focus. Windows keeps the low four bits of wParam for itself.
enum : unsigned {
    SC_SCREENSAVE = 0xF140,
    SC_MONITORPOWER = 0xF170,
};
constexpr unsigned kSystemCommandMask = 0xFFF0;

enum : unsigned {
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
};

// The virtual-key codes the program uses, as Windows numbers them; a letter
// or digit key's code is its upper-case character.
enum : int {
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_0 = 0x30,
    VK_1 = 0x31,
    VK_9 = 0x39,
    VK_A = 0x41,
    VK_M = 0x4D,
    VK_P = 0x50,
    VK_T = 0x54,
    VK_Z = 0x5A,
    VK_NUMPAD0 = 0x60,
    VK_NUMPAD1 = 0x61,
    VK_F1 = 0x70,
    VK_F12 = 0x7B,
};

struct PlatformMessage {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// WM_SIZE packs the client size into lParam: width low, height high.
constexpr std::intptr_t packSize(int width, int height)
{
    return static_cast<std::intptr_t>((static_cast<unsigned>(height) & 0xFFFFu) << 16 |
                                      (static_cast<unsigned>(width) & 0xFFFFu));
}
