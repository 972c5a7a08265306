// Pixel formats and GL contexts through WGL.
#include "platform/win32/win32_shared.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

bool wglSetWindowPixelFormat(HDC hdc)
{
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof request;
    request.nVersion = 1;
    // Stereo only steers the choice: most systems have none.
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_STEREO;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 32;
    request.cDepthBits = 0;
    request.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(hdc, &request);
    if (format == 0 || !SetPixelFormat(hdc, format, &request)) {
        std::fprintf(stderr, "tamberlo: the window takes no OpenGL pixel format (error %lu)\n", GetLastError());
        return false;
    }
    return true;
}

// What the designed passes cannot draw with; null when the context has all.
static const char* missingInContext()
{
    GLint clipPlanes = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &clipPlanes);
    return clipPlanes < 2 ? "the OpenGL context has fewer than two user clip planes" : nullptr;
}

// Pacing is the frame clock's job, not the display's refresh; only a
// context current on this thread can be asked.
static void swapWithoutWaiting()
{
    using SwapIntervalFn = BOOL(WINAPI*)(int);
    const auto swapInterval =
        reinterpret_cast<SwapIntervalFn>(reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
    if (swapInterval != nullptr)
        swapInterval(0);
}

PlatformContext* platformCreateContext(PlatformWindow* window)
{
    if (window->isWithoutGl) {
        std::fprintf(stderr, "tamberlo: a window made to be shown without GL gets no GL context\n");
        return nullptr;
    }
    // wglCreateContext gives the classic kind, compatibility by nature.
    HGLRC hglrc = wglCreateContext(window->hdc);
    if (hglrc == nullptr) {
        std::fprintf(stderr, "tamberlo: no OpenGL context for the window (error %lu)\n", GetLastError());
        return nullptr;
    }
    HDC previousDc = wglGetCurrentDC();
    HGLRC previous = wglGetCurrentContext();
    const char* missing = nullptr;
    if (wglMakeCurrent(window->hdc, hglrc)) {
        missing = missingInContext();
        swapWithoutWaiting();
    }
    wglMakeCurrent(previousDc, previous);
    if (missing != nullptr) {
        std::fprintf(stderr, "tamberlo: %s\n", missing);
        wglDeleteContext(hglrc);
        return nullptr;
    }
    auto* context = new PlatformContext;
    context->hglrc = hglrc;
    return context;
}

bool platformMakeCurrent(PlatformWindow* window, PlatformContext* context)
{
    if (context == nullptr)
        return wglMakeCurrent(window != nullptr ? window->hdc : nullptr, nullptr) != FALSE;
    return window != nullptr && wglMakeCurrent(window->hdc, context->hglrc) != FALSE;
}

void platformDeleteContext(PlatformContext* context)
{
    if (context == nullptr)
        return;
    if (wglGetCurrentContext() == context->hglrc)
        wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context->hglrc);
    delete context;
}

void platformSwapBuffers(PlatformWindow* window)
{
    SwapBuffers(window->hdc);
}

bool platformProbeGlRenderer(char* name, int size)
{
    if (!win32RegisterClass())
        return false;
    // A hidden, untitled window of the class, made and destroyed for the
    // question; it carries no window record, so nothing reaches the program.
    HWND hwnd = CreateWindowExA(0, kWindowClassName, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 1, 1,
                                nullptr, nullptr, win32Instance(), nullptr);
    if (hwnd == nullptr)
        return false;
    HDC hdc = GetDC(hwnd);
    bool isFound = false;
    if (hdc != nullptr && wglSetWindowPixelFormat(hdc)) {
        HGLRC hglrc = wglCreateContext(hdc);
        if (hglrc != nullptr && wglMakeCurrent(hdc, hglrc)) {
            const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            // A GL the designed passes would refuse counts as none.
            if (renderer != nullptr && missingInContext() == nullptr && size > 0) {
                std::strncpy(name, renderer, static_cast<size_t>(size) - 1);
                name[size - 1] = '\0';
                isFound = true;
            }
            wglMakeCurrent(nullptr, nullptr);
        }
        if (hglrc != nullptr)
            wglDeleteContext(hglrc);
    }
    if (hdc != nullptr)
        ReleaseDC(hwnd, hdc);
    DestroyWindow(hwnd);
    return isFound;
}
