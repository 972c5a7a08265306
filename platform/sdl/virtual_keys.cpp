/*
 * Translates SDL key codes into Windows virtual-key codes and recognises Alt combinations. The
 * digit row is settled by the key's place first, then letters, function and keypad keys by the
 * character or key the layout gives, and letters by place only as a last resort.
 */
#include "platform/sdl/virtual_keys.h"

#include "platform/messages.h"

int virtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode)
{
    // Goes before the keycode tests, since a French layout gives '&' here; the key of 3 gives VK_1
    // + 2.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return VK_1 + (scancode - SDL_SCANCODE_1);
    // SDL numbers 0 after 9, so the range above cannot take it in.
    if (scancode == SDL_SCANCODE_0)
        return VK_0;
    if (key >= SDLK_a && key <= SDLK_z)
        return VK_A + (key - SDLK_a);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD1 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_KP_0: return VK_NUMPAD0;
    default: break;
    }
    // Layouts whose letter keys give other characters still have the key's place.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return VK_A + (scancode - SDL_SCANCODE_A);
    return 0;
}

bool isSystemKey(Uint16 modifiers)
{
    return (modifiers & KMOD_ALT) != 0;
}
