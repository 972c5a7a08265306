/*
 * Sets up a display, a configuration, a pbuffer and a context, in that order because each step
 * needs the earlier ones. Every handle starts as EGL's "none" value and is stored as soon as it is
 * made, so a failure at any step can use the same teardown as a normal end, which skips what was
 * never made.
 */
#include "platform/offscreen_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

struct OffscreenGL {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

static EGLDisplay openSurfacelessDisplay()
{
    // The function belongs to an extension, so its address is looked up at run time.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

static void fail(OffscreenGL* gl, const char* what)
{
    // The error is read before the teardown, whose own EGL calls would replace it.
    std::fprintf(stderr, "offscreen GL: %s (EGL error 0x%04x)\n", what, eglGetError());
    destroyOffscreenGL(gl);
}

OffscreenGL* createOffscreenGL(int width, int height)
{
    auto* gl = new OffscreenGL;
    gl->display = openSurfacelessDisplay();
    if (gl->display == EGL_NO_DISPLAY || !eglInitialize(gl->display, nullptr, nullptr)) {
        fail(gl, "no surfaceless EGL display");
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound to this thread, which is OpenGL ES unless
    // changed.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        fail(gl, "desktop OpenGL is not available through EGL");
        return nullptr;
    }
    // The sizes are minimums, not exact values. A depth of 0 demands no depth buffer, and EGL
    // sorts smaller depths first among configurations otherwise equal.
    const EGLint configAttribs[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 0,
        EGL_NONE,
    };
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, so the count is tested as well.
    if (!eglChooseConfig(gl->display, configAttribs, &config, 1, &count) || count < 1) {
        fail(gl, "no RGBA pbuffer configuration");
        return nullptr;
    }
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    gl->surface = eglCreatePbufferSurface(gl->display, config, surfaceAttribs);
    if (gl->surface == EGL_NO_SURFACE) {
        fail(gl, "cannot create the pbuffer");
        return nullptr;
    }
    const EGLint contextAttribs[] = {
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
        EGL_NONE,
    };
    gl->context = eglCreateContext(gl->display, config, EGL_NO_CONTEXT, contextAttribs);
    if (gl->context == EGL_NO_CONTEXT) {
        fail(gl, "no compatibility-profile context");
        return nullptr;
    }
    if (!eglMakeCurrent(gl->display, gl->surface, gl->surface, gl->context)) {
        fail(gl, "cannot make the context current");
        return nullptr;
    }
    return gl;
}

void destroyOffscreenGL(OffscreenGL* gl)
{
    if (gl == nullptr)
        return;
    if (gl->display != EGL_NO_DISPLAY) {
        // EGL keeps a current context and surface alive after their destruction is asked for, so
        // they are released first.
        eglMakeCurrent(gl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (gl->context != EGL_NO_CONTEXT)
            eglDestroyContext(gl->display, gl->context);
        if (gl->surface != EGL_NO_SURFACE)
            eglDestroySurface(gl->display, gl->surface);
        eglTerminate(gl->display);
    }
    delete gl;
}
