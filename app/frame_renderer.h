#pragma once

// Which renderer draws the kaleidoscope. GL's designed passes are the
// reference and what GPUs draw with; the CPU renderer draws the same frame
// and is presented without GL, for where GL itself is drawn in software.
enum class RendererKind { Gl, Cpu };

// What was asked for. Auto takes the CPU renderer where GL is a software
// rasteriser or cannot be had at all, and GL everywhere else.
enum class RendererChoice { Auto, Gl, Cpu };

// "auto", "gl" or "cpu"; false for anything else.
bool parseRendererChoice(const char* name, RendererChoice* choice);

// Mesa's software rasterisers and Windows' GDI Generic, told by their
// GL_RENDERER string.
bool isSoftwareRasteriser(const char* glRenderer);

// The one place that decides. glRenderer is the GL_RENDERER of the GL the
// window would get; null when none could be had (no GL on the display, or
// none the designed passes accept), where auto draws on the CPU and GL
// asked for by name fails as it always has.
RendererKind pickRenderer(RendererChoice choice, const char* glRenderer);

const char* rendererName(RendererKind kind);

// The renderer for the run, decided before its first window is made (a
// window shown without GL can never have had a context, nor a GL window be
// shown without one): auto asks the window layer which GL a window would get.
RendererKind chooseRenderer(RendererChoice choice);

// On stderr, after GL asked for by name could not be had: the way out.
void sayHowToDrawWithoutGl();
// On stderr, after auto's GL could not be had for the window after all.
void sayDrawingOnTheCpuInstead();
