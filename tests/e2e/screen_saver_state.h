#pragma once

#include "x11_screen.h"

// The X server's own screen saver, as XScreenSaverQueryInfo reports it.
enum class SaverState { off, on, disabled };
SaverState screenSaverState();

// `xset s seconds seconds` for the object's life; then the screen saver is
// switched off again and the server's default timeout restored.
class ScreenSaverTimeout {
public:
    explicit ScreenSaverTimeout(int seconds);
    ~ScreenSaverTimeout();
};

// Never on while sampled for that long.
bool staysOff(double seconds);

// The window that has the keyboard focus.
Window inputFocus();
