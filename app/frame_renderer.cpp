/*
 * Settles whether the run draws with GL or on the CPU. chooseRenderer asks the window layer for a
 * GL name only when the choice is auto, and pickRenderer turns the choice and that name into the
 * renderer.
 */
#include "app/frame_renderer.h"

#include "platform/window.h"

#include <cstdio>
#include <cstring>

// The match is exact, so "GL" is refused, and on false *choice keeps what the caller put there.
bool parseRendererChoice(const char* name, RendererChoice* choice)
{
    static const struct {
        const char* name;
        RendererChoice choice;
    } kNames[] = {{"auto", RendererChoice::Auto}, {"gl", RendererChoice::Gl}, {"cpu", RendererChoice::Cpu}};
    for (const auto& entry : kNames)
        if (std::strcmp(name, entry.name) == 0) {
            *choice = entry.choice;
            return true;
        }
    return false;
}

bool isSoftwareRasteriser(const char* glRenderer)
{
    // Mesa names them first: "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe";
    // "Software Rasterizer" is the old swrast's. "GDI Generic" is Windows'
    // own OpenGL 1.1, all that a machine without a GPU driver (a virtual
    // machine, a remote desktop) has.
    static const char* const kSoftware[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "GDI Generic"};
    // Null answers false here, meaning only "not known to be software", so pickRenderer has to
    // test for null itself before asking.
    if (glRenderer == nullptr)
        return false;
    for (const char* name : kSoftware)
        if (std::strstr(glRenderer, name) != nullptr)
            return true;
    return false;
}

RendererKind pickRenderer(RendererChoice choice, const char* glRenderer)
{
    // A renderer asked for by name is returned without a look at glRenderer.
    switch (choice) {
    case RendererChoice::Gl:
        return RendererKind::Gl;
    case RendererChoice::Cpu:
        return RendererKind::Cpu;
    case RendererChoice::Auto:
        break;
    }
    if (glRenderer == nullptr)
        return RendererKind::Cpu;
    return isSoftwareRasteriser(glRenderer) ? RendererKind::Cpu : RendererKind::Gl;
}

const char* rendererName(RendererKind kind)
{
    return kind == RendererKind::Cpu ? "cpu" : "gl";
}

RendererKind chooseRenderer(RendererChoice choice)
{
    char glRenderer[256] = "";
    // The && keeps gl and cpu from probing at all; a failed probe reaches pickRenderer as null,
    // which auto takes as CPU.
    const bool hasGl = choice == RendererChoice::Auto && platformProbeGlRenderer(glRenderer, sizeof glRenderer);
    return pickRenderer(choice, hasGl ? glRenderer : nullptr);
}

void sayHowToDrawWithoutGl()
{
    std::fputs("tamberlo: without OpenGL, --renderer cpu draws the kaleidoscope\n", stderr);
}

void sayDrawingOnTheCpuInstead()
{
    std::fputs("tamberlo: no OpenGL for the window: drawing on the CPU instead\n", stderr);
}
