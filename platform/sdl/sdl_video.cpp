// Starting the window system, the desktop, message boxes, the counter and sleeping.
#include "platform/sdl/sdl_shared.h"
#include "platform/stop_signals.h"
#include "platform/window.h"
#include "platform/sdl/x11_late_wakeups.h"
#include "platform/sdl/x11_resources.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

Uint32 sdlPrivateEventType = static_cast<Uint32>(-1);
bool sdlIsVideoStarted = false;

static bool driverWasChosen()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && driver[0] != '\0';
}

// Why no display can be reached, for the one line that says so.
static const char* missingDisplayReason()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 == nullptr || x11[0] == '\0') && (wayland == nullptr || wayland[0] == '\0'))
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return "the display named by DISPLAY or WAYLAND_DISPLAY cannot be reached";
}

// SDL lists the monitors of every X screen of the display and opens on the
// first screen's, whichever DISPLAY names. Without XRandR it lists the named
// screen alone, as one monitor, and the window opens there.
static void keepToTheNamedScreen()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    const bool isLaterScreen = DefaultScreen(display) != 0;
    XCloseDisplay(display);
    if (isLaterScreen)
        SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
}

bool sdlStartVideo(const char* failure)
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    x11IgnoreLateWakeUps();
    keepToTheNamedScreen();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tamberlo: %s: %s\n", failure,
                     driverWasChosen() ? SDL_GetError() : missingDisplayReason());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver != nullptr &&
                          (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (headless && !driverWasChosen()) {
        std::fprintf(stderr, "tamberlo: %s: %s\n", failure, missingDisplayReason());
        SDL_Quit();
        return false;
    }
    sdlPrivateEventType = SDL_RegisterEvents(1);
    if (sdlPrivateEventType == static_cast<Uint32>(-1)) {
        std::fprintf(stderr, "tamberlo: the window system has no room for our messages: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    sdlIsVideoStarted = true;
    return true;
}

bool platformStartVideo()
{
    // Screen saving is refused only while our window has the focus, and
    // the screen saver names who refuses it and why (XScreenSaver logs it).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Tamberlo");
    SDL_SetHint(SDL_HINT_SCREENSAVER_INHIBIT_ACTIVITY_NAME, "Showing the kaleidoscope");
    if (!driverWasChosen()) {
        // Only drivers that show something; SDL would otherwise fall back to
        // drawing nowhere. Wayland only where a compositor is announced.
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland != nullptr && wayland[0] != '\0' ? "wayland,x11,kmsdrm" : "x11,kmsdrm");
    }
    if (!sdlStartVideo("no display to open a window on"))
        return false;
    // SDL's quit on SIGTERM and SIGINT stays; which one came decides how the
    // process ends.
    platformNoteStopSignals();
    return true;
}

void platformUseXDisplay(const char* name)
{
    setenv("DISPLAY", name, 1);
    unsetenv("WAYLAND_DISPLAY");
}

void platformStopVideo()
{
    sdlAllowScreenSaver();
    sdlIsVideoStarted = false;
    SDL_Quit();
}

bool platformDesktopSize(int* width, int* height)
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    *width = mode.w;
    *height = mode.h;
    return true;
}

void platformMessageBox(const char* text, const char* caption)
{
    // Without a window system there is nothing to show a box on, and the
    // failed start has already said why in one line.
    if (!sdlIsVideoStarted)
        return;
    std::fprintf(stderr, "%s: %s\n", caption, text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, nullptr);
}

int platformVerticalDpi()
{
    // The logical DPI that desktops set for text, not the monitor's physical
    // one; 96 where none is set, as on a desktop left at its defaults.
    const char* driver = SDL_GetCurrentVideoDriver();
    double dpi = 0.0;
    if (driver != nullptr && std::strcmp(driver, "x11") == 0 && x11ResourceDpi(&dpi) && dpi >= 1.0 &&
        dpi <= 10000.0)
        return static_cast<int>(dpi + 0.5);
    return 96;
}

std::int64_t platformCounter()
{
    return static_cast<std::int64_t>(SDL_GetPerformanceCounter());
}

std::int64_t platformCounterFrequency()
{
    return static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
}

void platformSleep(int milliseconds)
{
    SDL_Delay(static_cast<Uint32>(milliseconds));
}
