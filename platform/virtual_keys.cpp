/*
 * Maps SDL keys to Windows virtual-key numbers and recognises Alt combinations. Place decides the
 * digit row, the layout decides letters and the other keys, and place is asked again for letters
 * when nothing else matched.
 */
#include "platform/virtual_keys.h"

int virtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode)
{
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return 0x31 + (scancode - SDL_SCANCODE_1);
    // SDL's 0 comes after 9 but the Windows code comes before that of 1, hence a case of its own.
    if (scancode == SDL_SCANCODE_0)
        return 0x30;
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    // F5 lies 4 past F1 and gives 0x74.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 0x70 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return 0x61 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_RETURN: return 0x0D;
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_KP_0: return 0x60;
    default: break;
    }
    // Layouts whose letter keys give other characters still have the key's place.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    return 0;
}

bool isSystemKey(Uint16 modifiers)
{
    return (modifiers & KMOD_ALT) != 0;
}
