/*
 * Checks how SDL's key, window and quit events become Windows-style messages and key codes. A
 * table drives the bare key mapping, which needs no window. The other tests open a window on SDL's
 * offscreen driver, push hand-made events into SDL's queue or post messages to the window, and
 * read the outcome back one message at a time with platformPeekMessage. The event queue belongs to
 * the whole process, so the fixture drains it before each test, and the order of pushes, posts and
 * peeks is part of what is tested.
 */
#include "platform/sdl/virtual_keys.h"
#include "platform/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One key press and the code it must give, 0 for a key that has none. Neither SDL value is enough
// alone: scancode 1 gives VK_1 even when the keycode is an ampersand, while keycode q gives 'Q'
// even at the scancode of A.
struct KeyCase {
    SDL_Keycode key;
    SDL_Scancode scancode;
    int virtualKey;
};

const KeyCase kKeys[] = {
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
    {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
    {SDLK_UP, SDL_SCANCODE_UP, VK_UP},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
    {SDLK_0, SDL_SCANCODE_0, VK_0},
    {SDLK_1, SDL_SCANCODE_1, VK_1},
    {SDLK_9, SDL_SCANCODE_9, VK_9},
    // A French layout: the digit row gives symbols, Windows still says digits.
    {SDLK_AMPERSAND, SDL_SCANCODE_1, VK_1},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9},
    {SDLK_a, SDL_SCANCODE_A, VK_A},
    {SDLK_m, SDL_SCANCODE_M, VK_M},
    {SDLK_p, SDL_SCANCODE_P, VK_P},
    {SDLK_t, SDL_SCANCODE_T, VK_T},
    {SDLK_z, SDL_SCANCODE_Z, VK_Z},
    // Letters follow the layout: Q sits where A is on a French keyboard.
    {SDLK_q, SDL_SCANCODE_A, 'Q'},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0},
    {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0},
};

TEST(VirtualKeys, MapsEveryKeyTheKaleidoscopeActsOn)
{
    for (const KeyCase& c : kKeys)
        EXPECT_EQ(virtualKeyFromSdl(c.key, c.scancode), c.virtualKey) << SDL_GetKeyName(c.key);
}

// The real translation of SDL events, on SDL's offscreen driver.
class WindowMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the video start, because SDL picks its driver when the video subsystem
        // initialises.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(platformStartVideo());
        window = platformCreateWindow("Tamberlo", 64, 48, false, this);
        ASSERT_NE(window, nullptr);
        // Opening a window can queue events of its own; without this the first peek of a test
        // could return one of them.
        drain();
    }

    void TearDown() override
    {
        platformDestroyWindow(window);
        platformStopVideo();
        unsetenv("SDL_VIDEODRIVER");
    }

    void drain()
    {
        PlatformMessage message;
        while (platformPeekMessage(window, &message)) {
        }
    }

    // Queues one key event. SDL_PushEvent copies it, so the local may go out of scope at once.
    void pushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers, bool repeat = false)
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        // Zero is no window's id, yet the tests expect such keys to arrive at the fixture's
        // window.
        event.key.windowID = 0;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }

    // SDL's number for the fixture's window, the first one titled Tamberlo.
    static Uint32 windowId()
    {
        // SDL numbers windows from 1, which leaves 0 free to mean not found; callers assert on it.
        for (Uint32 id = 1; id < 64; ++id) {
            SDL_Window* sdl = SDL_GetWindowFromID(id);
            if (sdl != nullptr && SDL_strcmp(SDL_GetWindowTitle(sdl), "Tamberlo") == 0)
                return id;
        }
        return 0;
    }

    // TearDown destroys whatever this points to, so a test that replaces the window must store the
    // new one here.
    PlatformWindow* window = nullptr;
};

TEST_F(WindowMessages, KeysArriveAsVirtualKeyMessagesRepeatsIncluded)
{
    pushKey(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE);
    pushKey(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, true);
    // Shift, unlike Alt in the next test, neither holds the key back nor changes its code.
    pushKey(SDL_KEYUP, SDLK_m, SDL_SCANCODE_M, KMOD_LSHIFT);
    PlatformMessage message;
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(static_cast<int>(message.wParam), VK_F1);
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(static_cast<int>(message.wParam), VK_F1);
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_KEYUP);
    EXPECT_EQ(static_cast<int>(message.wParam), VK_M);
    EXPECT_FALSE(platformPeekMessage(window, &message));
}

TEST_F(WindowMessages, AltHeldKeysAndKeysWithoutACodeAreNotDelivered)
{
    // The three keys to be dropped go in ahead of T, so if one got through, the first peek would
    // return it instead of VK_T. Control is pushed without modifiers, so only its missing code can
    // hold it back.
    pushKey(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
    pushKey(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P, KMOD_RALT);
    pushKey(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE);
    pushKey(SDL_KEYDOWN, SDLK_t, SDL_SCANCODE_T, KMOD_NONE);
    PlatformMessage message;
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(static_cast<int>(message.wParam), VK_T);
    EXPECT_FALSE(platformPeekMessage(window, &message));
}

TEST_F(WindowMessages, PostedMessagesComeBackInOrderAndCloseRequestsBecomeWmClose)
{
    platformPostMessage(window, 0x0401);
    platformPostMessage(window, WM_QUIT);
    SDL_Event quit;
    SDL_zero(quit);
    // A close request must arrive as WM_CLOSE, distinct from the WM_QUIT posted above.
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PlatformMessage message;
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, 0x0401u);
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_QUIT);
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_CLOSE);
}

TEST_F(WindowMessages, PostedMessagesComeBeforeQueuedInput)
{
    // Two repeats of a held F1 queued; the first one's toggle is posted
    // while the second still waits: the toggle and its quit come first.
    pushKey(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE);
    pushKey(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, true);
    PlatformMessage message;
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    // The second F1 is already waiting in SDL's queue, so a single first-in, first-out queue would
    // return that key at the next peek.
    platformPostMessage(window, 0x0401);
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, 0x0401u);
    platformPostMessage(window, WM_QUIT);
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_QUIT);
    ASSERT_TRUE(platformPeekMessage(window, &message));
    // The overtaken key is delayed, not lost.
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(static_cast<int>(message.wParam), VK_F1);
    EXPECT_FALSE(platformPeekMessage(window, &message));
}

TEST_F(WindowMessages, KeysThatCameForAWindowSinceReplacedReachTheCurrentOne)
{
    // The first window's queued key and posted message outlive it; the key
    // reaches the window that replaces it, the message goes with its window.
    const Uint32 first = windowId();
    ASSERT_NE(first, 0u);
    // Opened only after the first id is read: both windows share a title, and windowId() returns
    // the lowest id that matches.
    PlatformWindow* second = platformCreateWindow("Tamberlo", 64, 48, false, nullptr);
    ASSERT_NE(second, nullptr);
    platformPostMessage(window, 0x0401);
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.windowID = first;
    event.key.keysym.sym = SDLK_F1;
    event.key.keysym.scancode = SDL_SCANCODE_F1;
    SDL_PushEvent(&event);
    // The key is still queued under the first window's id when that window goes.
    platformDestroyWindow(window);
    window = second;
    PlatformMessage message;
    // Reads until nothing is left instead of expecting a fixed sequence, since opening and closing
    // windows can add messages of their own.
    bool sawKey = false;
    while (platformPeekMessage(window, &message)) {
        EXPECT_NE(message.message, 0x0401u) << "a message posted to the window that is gone";
        sawKey = sawKey || (message.message == WM_KEYDOWN && static_cast<int>(message.wParam) == VK_F1);
    }
    EXPECT_TRUE(sawKey);
}

TEST_F(WindowMessages, MinimisingAndRestoringBecomeSizeMessages)
{
    const Uint32 ours = windowId();
    ASSERT_NE(ours, 0u);
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = ours + 100;  // a window that is gone
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // Unlike a key, a size event for an unknown window must be dropped. If it got through, the
    // second peek would return another SIZE_MINIMIZED where SIZE_RESTORED is expected.
    SDL_PushEvent(&event);
    event.window.windowID = ours;
    SDL_PushEvent(&event);
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&event);
    PlatformMessage message;
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_SIZE);
    EXPECT_EQ(message.wParam, SIZE_MINIMIZED);
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_SIZE);
    EXPECT_EQ(message.wParam, SIZE_RESTORED);
    // The pushed event's own data fields are zero, so the 64 by 48 must come from the window and
    // not from the event.
    EXPECT_EQ(message.lParam, packSize(64, 48));
    EXPECT_FALSE(platformPeekMessage(window, &message));
}

}  // namespace
