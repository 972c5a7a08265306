// GL in a window that someone else made, on whichever X screen it is: the
// context is made for that window's screen and visual, which SDL, choosing
// by the position of the window among all screens' monitors, gets wrong on
// any screen but the first.
#include "platform/sdl/sdl_shared.h"

#include <GL/glx.h>

#include <cstdio>
#include <cstring>

// Needs the context to be current already: the MESA call names no drawable and acts on the current
// context, while the EXT one sets the interval of the given drawable. With neither extension the
// interval stays as it was.
static void stopSyncingToTheDisplay(Display* display, int screen, GLXDrawable drawable)
{
    // Pacing is the frame clock's job, not the display's refresh.
    const char* extensions = glXQueryExtensionsString(display, screen);
    if (extensions == nullptr)
        return;
    if (std::strstr(extensions, "GLX_EXT_swap_control") != nullptr) {
        auto swapInterval = reinterpret_cast<void (*)(Display*, GLXDrawable, int)>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
        if (swapInterval != nullptr)
            swapInterval(display, drawable, 0);
    } else if (std::strstr(extensions, "GLX_MESA_swap_control") != nullptr) {
        auto swapInterval = reinterpret_cast<int (*)(unsigned)>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
        if (swapInterval != nullptr)
            swapInterval(0);
    }
}

// Returns with the new context current on the calling thread, and the caller ends it with
// glxDeleteContext. On null, whatever was made on the way has been released again and one line on
// stderr gives the reason.
PlatformContext* glxCreateContext(PlatformWindow* window)
{
    Display* display = window->xDisplay;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window->xid, &attributes) == 0) {
        std::fprintf(stderr, "tamberlo: X window 0x%lx went before it could be drawn into\n", window->xid);
        return nullptr;
    }
    XVisualInfo wanted = {};
    // The ID and the screen together pick out the window's own visual. GLX refuses to make a
    // context current on a window whose visual does not fit it.
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    wanted.screen = XScreenNumberOfScreen(attributes.screen);
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count);
    // The zeros also cover a visual that was not found: no context is then created, and the
    // failure is reported below like that of a visual without OpenGL.
    int usesGl = 0, isRgba = 0, isDouble = 0;
    if (visual != nullptr) {
        glXGetConfig(display, visual, GLX_USE_GL, &usesGl);
        glXGetConfig(display, visual, GLX_RGBA, &isRgba);
        glXGetConfig(display, visual, GLX_DOUBLEBUFFER, &isDouble);
    }
    GLXContext glx = nullptr;
    // Double buffering is not demanded here, only noted for the swap. The context shares no lists
    // or textures with another, and True asks for direct rendering.
    if (usesGl != 0 && isRgba != 0)
        glx = glXCreateContext(display, visual, nullptr, True);
    if (visual != nullptr)
        XFree(visual);
    if (glx == nullptr) {
        std::fprintf(stderr, "tamberlo: X window 0x%lx has a visual (0x%lx on screen %d) without OpenGL\n",
                     window->xid, static_cast<unsigned long>(wanted.visualid), wanted.screen);
        return nullptr;
    }
    if (!glXMakeCurrent(display, window->xid, glx)) {
        std::fprintf(stderr, "tamberlo: cannot draw with OpenGL into X window 0x%lx\n", window->xid);
        glXDestroyContext(display, glx);
        return nullptr;
    }
    // This check looks at the current context, so it can only come after glXMakeCurrent. On
    // failure the context is released before it is destroyed, as GLX puts off destroying one that
    // is still current.
    if (const char* missing = sdlMissingInContext()) {
        std::fprintf(stderr, "tamberlo: %s\n", missing);
        glXMakeCurrent(display, None, nullptr);
        glXDestroyContext(display, glx);
        return nullptr;
    }
    // A single-buffered visual shows each drawing as it happens: nothing to swap.
    window->isSingleBuffered = isDouble == 0;
    stopSyncingToTheDisplay(display, wanted.screen, window->xid);
    auto* context = new PlatformContext;
    context->glx = glx;
    context->glxDisplay = display;
    return context;
}

bool glxMakeCurrent(PlatformWindow* window, PlatformContext* context)
{
    // A null context releases the one that is current, whichever window it was drawing into.
    if (context == nullptr)
        return glXMakeCurrent(window->xDisplay, None, nullptr) != 0;
    return glXMakeCurrent(window->xDisplay, window->xid, context->glx) != 0;
}

void glxDeleteContext(PlatformContext* context)
{
    // The display is taken from the context, so no window is needed to delete it.
    glXDestroyContext(context->glxDisplay, context->glx);
    delete context;
}

void glxSwapBuffers(PlatformWindow* window)
{
    // Drawing has gone straight to the visible buffer; the flush only sends on commands still
    // queued.
    if (window->isSingleBuffered)
        glFlush();
    else
        glXSwapBuffers(window->xDisplay, window->xid);
}
