/*
 * Reads the Xft.dpi resource over a brief X connection of its own.
 */
#include "platform/sdl/x11_resources.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>

bool x11ResourceDpi(double* dpi)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    bool found = false;
    // The resources as xrdb left them on the server, read afresh.
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            // The value points into the database, so it is parsed before that is destroyed.
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
                char* end = nullptr;
                *dpi = std::strtod(value.addr, &end);
                // strtod leaves end at the start when it finds no number: "96" moves it by two and
                // counts, "abc" does not.
                found = end != value.addr;
            }
            XrmDestroyDatabase(database);
        }
    }
    XCloseDisplay(display);
    return found;
}
