#pragma once

// Pixels of the pointer's cursor as the X server shows it now, that are
// not fully transparent (XFixes); -1 when it cannot be asked.
int visibleCursorPixels();
