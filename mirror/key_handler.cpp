/*
 * Turns a key press into a change of reflection count, sprites, scene mode or mirrors; other keys
 * do nothing.
 */
#include "mirror/mirror_system.h"

#include "platform/messages.h"
#include "scene/pattern_scene.h"

void MirrorSystem::handleKey(int key)
{
    if (key >= VK_0 && key <= VK_9) {
        const int code = key == VK_0 ? 58 : key;  // 0 counts after 9
        // Digit codes run from 48: key 1 (49) gives 10 reflections, each next digit 4 more, 9
        // gives 42 and 0 gives 46.
        animateToReflections(4 * code - 186);
        return;
    }
    switch (key) {
    case VK_LEFT:
        fewerReflections();
        break;
    case VK_RIGHT:
        moreReflections();
        break;
    case VK_UP:
        scene->startModeSwitch();
        break;
    case VK_DOWN:
        scene->retarget(0.5f);
        scene->initSprites();
        break;
    case VK_M:
        toggleMirrors();
        break;
    default:
        break;
    }
}
