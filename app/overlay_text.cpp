/*
 * Draws text by calling one display list per byte, either in the 640 by 480 overlay space or in
 * the view's own pixels. drawText and drawString rely on the caller's pushOverlayProjection, while
 * the pixel functions set up and undo their own projection.
 */
#include "app/overlay_text.h"

#include "app/overlay_font.h"

#include <GL/gl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Shared by every drawText call: the next one overwrites it, and drawString cuts it up at its
// newlines.
char gTextBuffer[kTextBufferSize];

void drawText(const OverlayFont* font, float x, float y, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(gTextBuffer, sizeof gTextBuffer, format, arguments);
    va_end(arguments);
    drawString(font, x, y, gTextBuffer);
}

void drawString(const OverlayFont* font, float x, float y, char* text)
{
    if (text == nullptr || text[0] == '\0')
        return;
    glPushAttrib(GL_LIST_BIT);
    // The lists start at character 32, so 'A', code 65, calls list listBase + 33.
    glListBase(font->listBase - 32);
    // Only the list base is saved above, so this colour stays set after the call.
    glColor3f(0.5f, 0.5f, 0.75f);
    char* line = text;
    for (;;) {
        char* newline = std::strchr(line, '\n');
        if (newline != nullptr)
            *newline = '\0';
        glRasterPos2f(x, y);
        glCallLists(static_cast<GLsizei>(std::strlen(line)), GL_UNSIGNED_BYTE, line);
        // An empty line still moves down: "A\n\nB" puts B 20 units below A.
        y += 10.0f;
        if (newline == nullptr)
            break;
        line = newline + 1;
    }
    glPopAttrib();
}

static void drawLineAt(int x, int y, const char* text)
{
    glRasterPos2i(x, y);
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
}

// Pixels from the view's top-left corner, the font's lists in use; undone
// by popOverlayProjection and glPopAttrib.
static void pushPixelSpace(const OverlayFont* font, GLbitfield attributes, int width, int height)
{
    glPushAttrib(attributes | GL_CURRENT_BIT | GL_LIST_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom and top are swapped so that y grows downwards, one unit to a pixel.
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glListBase(font->listBase - 32);
}

void drawPixelText(const OverlayFont* font, int x, int y, const char* text, int width, int height)
{
    if (text == nullptr || text[0] == '\0')
        return;
    pushPixelSpace(font, 0, width, height);
    // GL takes the raster colour when the raster position is set, so each colour must come before
    // its drawLineAt; the shadow goes first to lie underneath.
    glColor3f(0.0f, 0.0f, 0.0f);
    drawLineAt(x + 1, y + 1, text);
    glColor3f(1.0f, 1.0f, 1.0f);
    drawLineAt(x, y, text);
    popOverlayProjection();
    glPopAttrib();
}

float measurePixelText(const OverlayFont* font, const char* text, int width, int height)
{
    if (text == nullptr || text[0] == '\0')
        return 0.0f;
    // The lists themselves tell how far they move the raster position on;
    // with every colour masked they draw nothing meanwhile.
    pushPixelSpace(font, GL_COLOR_BUFFER_BIT, width, height);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    GLfloat start[4] = {}, end[4] = {};
    // Starts inside the view, because a clipped raster position is invalid and the bitmaps would
    // not move it.
    glRasterPos2i(0, height / 2);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, start);
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, end);
    popOverlayProjection();
    glPopAttrib();
    return end[0] - start[0];
}

void pushOverlayProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 640.0, 480.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void popOverlayProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
