#include "mirror/mirror_system.h"

#include "scene/pattern_scene.h"

enum : int {
    kKeyLeft = 0x25,
    kKeyUp = 0x26,
    kKeyRight = 0x27,
    kKeyDown = 0x28,
    kKeyDigit0 = 0x30,
    kKeyDigit9 = 0x39,
    kKeyM = 0x4D,
};

void MirrorSystem::handleKey(int key)
{
    if (key >= kKeyDigit0 && key <= kKeyDigit9) {
        const int code = key == kKeyDigit0 ? 58 : key;  // 0 counts after 9
        animateToReflections(4 * code - 186);
        return;
    }
    switch (key) {
    case kKeyLeft:
        fewerReflections();
        break;
    case kKeyRight:
        moreReflections();
        break;
    case kKeyUp:
        scene->startModeSwitch();
        break;
    case kKeyDown:
        scene->retarget(0.5f);
        scene->initSprites();
        break;
    case kKeyM:
        toggleMirrors();
        break;
    default:
        break;
    }
}
