// Which GL an X display gives, asked on a connection of our own with an
// off-screen pbuffer: no window is made, and closing the connection takes
// the driver's screen with it (a software rasteriser's threads and memory),
// which SDL's connection would keep for the whole run.
#include "platform/sdl/sdl_shared.h"

#include <GL/glx.h>

// The X server offers the GLX extension: without it there is no GL at all.
static bool hasGlx(Display* display)
{
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(display, "GLX", &opcode, &event, &error) != 0;
}

bool glxProbeRenderer(char* name, int size)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    // A server without GLX (many VNC and remote-desktop servers) has no GL
    // to ask: libGL is left untouched, and the CPU draws without it.
    if (!hasGlx(display)) {
        XCloseDisplay(display);
        return false;
    }
    const int wanted[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_RED_SIZE, 8,
                          GLX_GREEN_SIZE,    8,              GLX_BLUE_SIZE,   8,            None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    bool isAnswered = false;
    if (configs != nullptr && count > 0) {
        const int sides[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
        const GLXPbuffer pbuffer = glXCreatePbuffer(display, configs[0], sides);
        const GLXContext context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
        if (context != nullptr && glXMakeContextCurrent(display, pbuffer, pbuffer, context)) {
            const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            // A GL the designed passes would refuse counts as none.
            if (renderer != nullptr && sdlMissingInContext() == nullptr) {
                SDL_strlcpy(name, renderer, static_cast<size_t>(size));
                isAnswered = true;
            }
            glXMakeContextCurrent(display, None, None, nullptr);
        }
        if (context != nullptr)
            glXDestroyContext(display, context);
        glXDestroyPbuffer(display, pbuffer);
    }
    if (configs != nullptr)
        XFree(configs);
    XCloseDisplay(display);
    return isAnswered;
}
