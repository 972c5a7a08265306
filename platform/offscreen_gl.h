#pragma once

// A GL context with no window and no display: Mesa's EGL on its surfaceless
// platform, drawing into a pbuffer. Serves tests, tools and benchmarks that
// must render exactly what the window would, on machines with no display.
struct OffscreenGL;

// Creates a compatibility-profile context with an RGBA pbuffer of the given
// size and, as the window, no depth buffer, and makes it current. Null on
// failure, with the reason on stderr.
OffscreenGL* createOffscreenGL(int width, int height);
void destroyOffscreenGL(OffscreenGL* gl);
