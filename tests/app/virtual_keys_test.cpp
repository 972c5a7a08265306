/*
 * Checks how SDL keys and events turn into Windows-style messages. A table of key cases goes
 * straight through virtualKeyFromSdl, with no window. The fixture's tests open a real window on
 * SDL's offscreen driver, put made-up events into SDL's queue or post messages to the window, then
 * compare what platformPeekMessage hands back, in order. The queue is drained before each of these
 * tests, so the first message peeked is one the test itself caused.
 */
#include "platform/virtual_keys.h"
#include "platform/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One key as SDL reports it, the symbol from the layout and the scancode from the position, with
// the code expected for it. An expected 0 means the key has no code.
struct KeyCase {
    SDL_Keycode key;
    SDL_Scancode scancode;
    int virtualKey;
};

const KeyCase kKeys[] = {
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
    {SDLK_F1, SDL_SCANCODE_F1, 0x70},
    {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
    {SDLK_UP, SDL_SCANCODE_UP, 0x26},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0x27},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
    {SDLK_0, SDL_SCANCODE_0, 0x30},
    {SDLK_1, SDL_SCANCODE_1, 0x31},
    {SDLK_9, SDL_SCANCODE_9, 0x39},
    // A French layout: the digit row gives symbols, Windows still says digits.
    {SDLK_AMPERSAND, SDL_SCANCODE_1, 0x31},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},
    {SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
    {SDLK_a, SDL_SCANCODE_A, 0x41},
    {SDLK_m, SDL_SCANCODE_M, 0x4D},
    {SDLK_p, SDL_SCANCODE_P, 0x50},
    {SDLK_t, SDL_SCANCODE_T, 0x54},
    {SDLK_z, SDL_SCANCODE_Z, 0x5A},
    // Letters follow the layout: Q sits where A is on a French keyboard.
    {SDLK_q, SDL_SCANCODE_A, 0x51},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0},
    {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0},
};

TEST(VirtualKeys, MapsEveryKeyTheKaleidoscopeActsOn)
{
    // A mismatch does not stop the loop, so one run names every key that is wrong.
    for (const KeyCase& c : kKeys)
        EXPECT_EQ(virtualKeyFromSdl(c.key, c.scancode), c.virtualKey) << SDL_GetKeyName(c.key);
}

// The real translation of SDL events, on SDL's offscreen driver.
class WindowMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before video starts, because SDL picks its driver then; the 1 replaces a value
        // already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(platformStartVideo());
        // Title and size matter to the minimising test: it finds the SDL window by this title and
        // expects 64 x 48 back on restoring.
        window = platformCreateWindow("Tamberlo", 64, 48, false, this);
        ASSERT_NE(window, nullptr);
        drain();
    }

    void TearDown() override
    {
        platformDestroyWindow(window);
        platformStopVideo();
        unsetenv("SDL_VIDEODRIVER");
    }

    // Peeks until nothing is left and drops what it gets, such as events caused by opening the
    // window.
    void drain()
    {
        PlatformMessage message;
        while (platformPeekMessage(window, &message)) {
        }
    }

    void pushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers, bool repeat = false)
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        // SDL numbers its windows from 1, so 0 names none; the tests expect such keys to reach the
        // window all the same.
        event.key.windowID = 0;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&event);
    }

    PlatformWindow* window = nullptr;
};

TEST_F(WindowMessages, KeysArriveAsVirtualKeyMessagesRepeatsIncluded)
{
    pushKey(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE);
    pushKey(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, true);
    pushKey(SDL_KEYUP, SDLK_m, SDL_SCANCODE_M, KMOD_LSHIFT);
    PlatformMessage message;
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(message.wParam, 0x70u);
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(message.wParam, 0x70u);
    // M comes as 0x4D although Shift is held: the modifier leaves the code alone.
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_KEYUP);
    EXPECT_EQ(message.wParam, 0x4Du);
    EXPECT_FALSE(platformPeekMessage(window, &message));
}

TEST_F(WindowMessages, AltHeldKeysAndKeysWithoutACodeAreNotDelivered)
{
    pushKey(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
    pushKey(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P, KMOD_RALT);
    pushKey(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE);
    // T goes in last as a marker. The first peek must pass over the two Alt keys and Ctrl and
    // return T, which shows they were dropped and did not end the peeking early.
    pushKey(SDL_KEYDOWN, SDLK_t, SDL_SCANCODE_T, KMOD_NONE);
    PlatformMessage message;
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(message.wParam, 0x54u);
    EXPECT_FALSE(platformPeekMessage(window, &message));
}

TEST_F(WindowMessages, PostedMessagesComeBackInOrderAndCloseRequestsBecomeWmClose)
{
    platformPostMessage(window, 0x0401);
    // WM_QUIT has to come out like any other posted message, without cutting off the close request
    // queued behind it.
    platformPostMessage(window, WM_QUIT);
    SDL_Event quit;
    SDL_zero(quit);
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

TEST_F(WindowMessages, MinimisingAndRestoringBecomeSizeMessages)
{
    Uint32 ours = 0;
    // The test has no direct way from its PlatformWindow to the SDL id, so it tries the low ids
    // and stops at the first matching title; ours stays 0 if none matches.
    for (Uint32 id = 1; id < 64 && ours == 0; ++id) {
        SDL_Window* sdl = SDL_GetWindowFromID(id);
        if (sdl != nullptr && SDL_strcmp(SDL_GetWindowTitle(sdl), "Tamberlo") == 0)
            ours = id;
    }
    ASSERT_NE(ours, 0u);
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = ours + 100;  // a window that is gone
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&event);
    event.window.windowID = ours;
    SDL_PushEvent(&event);
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&event);
    PlatformMessage message;
    // Three events went in but two messages come out. Were the one for the missing window let
    // through, the second peek would give SIZE_MINIMIZED again.
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_SIZE);
    EXPECT_EQ(message.wParam, SIZE_MINIMIZED);
    ASSERT_TRUE(platformPeekMessage(window, &message));
    EXPECT_EQ(message.message, WM_SIZE);
    EXPECT_EQ(message.wParam, SIZE_RESTORED);
    EXPECT_EQ(message.lParam, packSize(64, 48));
    EXPECT_FALSE(platformPeekMessage(window, &message));
}

}  // namespace
