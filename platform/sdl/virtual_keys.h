#pragma once

#include <SDL2/SDL_keyboard.h>

// Windows virtual-key code of an SDL key, or 0 for a key that has none.
// Letters follow the keyboard layout as Windows does; the digit row follows
// the key's place, so it gives 0x30 to 0x39 on every layout.
int virtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

// Alt combinations belong to the window manager, not to the kaleidoscope.
bool isSystemKey(Uint16 modifiers);
