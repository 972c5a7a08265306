/*
 * Reads the X server's screen-saver state and keyboard focus, and sets the saver's timeout by
 * running xset. Each query opens and closes its own display connection, so calls share no X state.
 */
#include <X11/Xlib.h>

#include "screen_saver_state.h"
#include "waiting.h"

#include <X11/extensions/scrnsaver.h>

#include <cstdlib>
#include <string>

SaverState screenSaverState()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return SaverState::disabled;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    SaverState state = SaverState::disabled;
    // Zero means the server lacks the extension, and the state stays disabled.
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) != 0)
        state = info->state == ScreenSaverOn ? SaverState::on
                : info->state == ScreenSaverOff ? SaverState::off
                                                : SaverState::disabled;
    XFree(info);
    XCloseDisplay(display);
    return state;
}

static void xset(const std::string& arguments)
{
    const std::string command = "xset " + arguments;
    if (std::system(command.c_str()) != 0) {
    }
}

ScreenSaverTimeout::ScreenSaverTimeout(int seconds)
{
    xset("s " + std::to_string(seconds) + " " + std::to_string(seconds));
    // Ends a saver that is already active, so the object starts with it off.
    xset("s reset");
}

ScreenSaverTimeout::~ScreenSaverTimeout()
{
    xset("s reset");
    xset("s default");
}

bool staysOff(double seconds)
{
    // Only on ends the wait early; disabled counts as staying off.
    return !waitUntil(seconds, [] { return screenSaverState() == SaverState::on; });
}

Window inputFocus()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    ::Window focus = 0;
    // Xlib writes the revert mode through this pointer, so it is needed though unread.
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    XCloseDisplay(display);
    return focus;
}
