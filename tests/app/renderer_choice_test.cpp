// The one rule that picks the renderer: what is asked for wins, and auto
// takes the CPU renderer only where GL is drawn in software or none can be had.
#include "app/frame_renderer.h"
#include "platform/offscreen_gl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A name must match whole and in lower case, so "GL", "cpux" and the empty string are refused as
// firmly as an unrelated word.
TEST(RendererChoice, TheNamesAreTheThreeChoicesAndNothingElse)
{
    const struct {
        const char* name;
        bool isKnown;
        RendererChoice choice;
    } cases[] = {
        {"auto", true, RendererChoice::Auto}, {"gl", true, RendererChoice::Gl},  {"cpu", true, RendererChoice::Cpu},
        {"GL", false, {}},                    {"", false, {}},                   {"reference", false, {}},
        {"onepass", false, {}},               {"cpux", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting value differs from what "auto" and "cpu" must give, so a parser that
        // returned true without storing its answer would fail on those rows.
        RendererChoice choice = RendererChoice::Gl;
        ASSERT_EQ(parseRendererChoice(c.name, &choice), c.isKnown);
        if (c.isKnown) {
            EXPECT_EQ(choice, c.choice);
        }
    }
}

TEST(RendererChoice, AutoTakesTheCpuOnlyForSoftwareRasterisersAndWhereThereIsNoGl)
{
    // The AMD row carries "LLVM 15.0.6" just as the llvmpipe row does, yet expects Gl: finding
    // "LLVM" in the string is not enough to call a renderer software. The null row stands for a
    // machine where no GL could be had.
    const struct {
        const char* glRenderer;
        RendererKind expected;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", RendererKind::Cpu},
        {"softpipe", RendererKind::Cpu},
        {"Software Rasterizer", RendererKind::Cpu},
        {"swrast", RendererKind::Cpu},
        {"GDI Generic", RendererKind::Cpu},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", RendererKind::Gl},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RendererKind::Gl},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", RendererKind::Gl},
        {"virgl (Intel(R) UHD Graphics 620)", RendererKind::Gl},
        {nullptr, RendererKind::Cpu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glRenderer != nullptr ? c.glRenderer : "no GL");
        EXPECT_EQ(pickRenderer(RendererChoice::Auto, c.glRenderer), c.expected);
        // An explicit choice ignores the string: Gl stays Gl even for llvmpipe or null, and Cpu
        // stays Cpu on a hardware renderer.
        EXPECT_EQ(pickRenderer(RendererChoice::Gl, c.glRenderer), RendererKind::Gl);
        EXPECT_EQ(pickRenderer(RendererChoice::Cpu, c.glRenderer), RendererKind::Cpu);
    }
}

TEST(RendererChoice, MesasOwnSoftwareGlIsToldApart)
{
    // Software even where the machine has a GPU: LIBGL_ALWAYS_SOFTWARE
    // (tests/app/CMakeLists.txt).
    OffscreenGL* gl = createOffscreenGL(16, 16);
    ASSERT_NE(gl, nullptr);
    // glGetString answers only while a context is current, and the string belongs to GL, so it is
    // used before the context is destroyed.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(pickRenderer(RendererChoice::Auto, name), RendererKind::Cpu) << name;
    destroyOffscreenGL(gl);
}

}  // namespace
