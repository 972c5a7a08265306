#pragma once

#include "platform/win32/win32_shared.h"

// What ends the full-screen saver: the first key, button or wheel turn, or
// the mouse moved farther than kStillPixels, in either direction, from
// where the first move report after the start put it. Windows reports a
// move at the start, and jitter afterwards, where the mouse has not really
// moved: positions are compared, reports are not counted.
constexpr int kStillPixels = 4;

// From now on, input of the thread's windows closes `window` (WM_CLOSE,
// once).
void watchSaverInput(HWND window);
void stopWatchingSaverInput();

// Whether a message retrieved from the queue, with the cursor's place on
// the screen when it was posted, ends the saver whose first move report
// was at `start`.
bool endsScreenSaver(UINT message, POINT cursor, POINT start);
