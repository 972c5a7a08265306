// A GL context without a window on screen: a hidden window of the size
// asked, drawn into through its back buffer and read back from there.
#include "platform/offscreen_gl.h"
#include "platform/win32/win32_shared.h"

#include <cstdio>

// Gathers what createOffscreenGL acquires step by step: window, device context, GL context, each
// needing the one before. A failing step passes the partly filled record to fail, and
// destroyOffscreenGL releases just the members that are not null. On success the context is left
// current on the calling thread.
struct OffscreenGL {
    HWND hwnd = nullptr;
    HDC hdc = nullptr;
    HGLRC hglrc = nullptr;
};

static const char kOffscreenClassName[] = "TamberloOffscreen";

static bool registerOffscreenClass()
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    // The window keeps one device context of its own, so the pixel format and the GL context stay
    // with the same hdc.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = win32Instance();
    windowClass.lpszClassName = kOffscreenClassName;
    // The class outlives each window, so a second call finds it registered, which counts as
    // success.
    return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

static void fail(OffscreenGL* gl, const char* what)
{
    // Printed before the cleanup, whose own calls could change the last error.
    std::fprintf(stderr, "offscreen GL: %s (error %lu)\n", what, GetLastError());
    destroyOffscreenGL(gl);
}

OffscreenGL* createOffscreenGL(int width, int height)
{
    auto* gl = new OffscreenGL;
    if (!registerOffscreenClass()) {
        fail(gl, "cannot register the window class");
        return nullptr;
    }
    gl->hwnd = CreateWindowExA(WS_EX_TOOLWINDOW, kOffscreenClassName, "", WS_POPUP, 0, 0, width, height, nullptr,
                               nullptr, win32Instance(), nullptr);
    if (gl->hwnd == nullptr) {
        fail(gl, "cannot create the hidden window");
        return nullptr;
    }
    gl->hdc = GetDC(gl->hwnd);
    // The pixel format has to be set before wglCreateContext, which takes it from the device
    // context.
    if (gl->hdc == nullptr || !wglSetWindowPixelFormat(gl->hdc)) {
        fail(gl, "no RGBA pixel format");
        return nullptr;
    }
    gl->hglrc = wglCreateContext(gl->hdc);
    if (gl->hglrc == nullptr) {
        fail(gl, "no OpenGL context");
        return nullptr;
    }
    if (!wglMakeCurrent(gl->hdc, gl->hglrc)) {
        fail(gl, "cannot make the context current");
        return nullptr;
    }
    return gl;
}

void destroyOffscreenGL(OffscreenGL* gl)
{
    if (gl == nullptr)
        return;
    if (gl->hglrc != nullptr) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(gl->hglrc);
    }
    if (gl->hdc != nullptr)
        ReleaseDC(gl->hwnd, gl->hdc);
    // Last of the three, since the device context is released while its window still exists.
    if (gl->hwnd != nullptr)
        DestroyWindow(gl->hwnd);
    delete gl;
}
