/*
 * Counts the cursor's pixels with non-zero alpha over a display connection opened and closed
 * within each call.
 */
#include "saver_cursor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

int visibleCursorPixels()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return -1;
    // Stays -1 until an image arrives, so 0 always means a wholly transparent cursor.
    int count = -1;
    int event = 0, error = 0;
    if (XFixesQueryExtension(display, &event, &error)) {
        if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
            count = 0;
            // ARGB in unsigned longs, alpha in the top byte of the 32 bits.
            for (int i = 0; i < image->width * image->height; ++i)
                count += (image->pixels[i] >> 24 & 0xFF) != 0;
            XFree(image);
        }
    }
    XCloseDisplay(display);
    return count;
}
