// Building a mirror system (seed, projection, scene, ten sprites, the three
// textures decoded and mipmapped) against the floor of that work done
// directly with the same libraries: the four JPEGs decoded from the same
// bytes, picture and mask combined, and gluBuild2DMipmaps for each texture.
#include "bench/bench_scene.h"
#include "bench/counting_allocator.h"
#include "mirror/mirror_system.h"
#include "resources/resources.h"
#include "scene/display_mode.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>

#include <vector>

// Decodes a whole image, several rows per call, into one buffer.
static bool decodeFloor(const char* name, std::vector<unsigned char>& pixels, int* width, int* height,
                        int* components)
{
    const unsigned char* data = nullptr;
    std::uint32_t size = 0;
    if (!findResource(name, &data, &size))
        return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    *width = static_cast<int>(cinfo.output_width);
    *height = static_cast<int>(cinfo.output_height);
    *components = cinfo.output_components;
    const std::size_t rowLength = std::size_t{cinfo.output_width} * cinfo.output_components;
    pixels.resize(rowLength * cinfo.output_height);
    JSAMPROW rows[16];
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        JDIMENSION count = cinfo.output_height - first;
        if (count > 16)
            count = 16;
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels.data() + (first + i) * rowLength;
        jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

static GLuint mipmapped(GLenum format, int width, int height, const unsigned char* pixels)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), width, height, format, GL_UNSIGNED_BYTE, pixels);
    return name;
}

// The floor, textures left in names[3] for the caller to delete.
static bool buildFloor(GLuint names[3])
{
    std::vector<unsigned char> rgb, mask, clouds, logo;
    int w = 0, h = 0, c = 0, mw = 0, mh = 0, mc = 0;
    if (!decodeFloor("ZEL_LG_RGB", rgb, &w, &h, &c) || !decodeFloor("ZEL_LG_MASK", mask, &mw, &mh, &mc))
        return false;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
        rgba[4 * i] = rgb[3 * i];
        rgba[4 * i + 1] = rgb[3 * i + 1];
        rgba[4 * i + 2] = rgb[3 * i + 2];
        rgba[4 * i + 3] = mask[i];
    }
    names[0] = mipmapped(GL_RGBA, w, h, rgba.data());
    if (!decodeFloor("CLOUDS_MASK", clouds, &w, &h, &c))
        return false;
    names[1] = mipmapped(GL_ALPHA, w, h, clouds.data());
    if (!decodeFloor("LOGO_MASK", logo, &w, &h, &c))
        return false;
    names[2] = mipmapped(GL_ALPHA, w, h, logo.data());
    return true;
}

static void startUpAgainstFloor(benchmark::State& state)
{
    {
        GLuint names[3] = {};
        if (!buildFloor(names)) {
            state.SkipWithError("the images are not embedded in this build");
            return;
        }
        glDeleteTextures(3, names);
    }
    isFlyThrough = true;
    isAutoSwitch = true;
    double floorWall = 0.0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const AllocationCount before = countAllocations();
        const double w0 = wallSeconds();
        auto* ms = new MirrorSystem(kBenchWidth, kBenchHeight);
        glFinish();
        const double w1 = wallSeconds();
        allocations += countAllocations().all - before.all;
        delete ms;
        glFinish();
        GLuint names[3] = {};
        const double w2 = wallSeconds();
        buildFloor(names);
        glFinish();
        const double w3 = wallSeconds();
        glDeleteTextures(3, names);
        glFinish();
        state.SetIterationTime(w1 - w0);
        floorWall += w3 - w2;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorWall / n * 1e3;
    state.counters["allocs"] = allocations / n;
}

void registerStartUpBenchmarks(int iterations)
{
    benchmark::RegisterBenchmark("StartUp/MirrorSystem", startUpAgainstFloor)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
}
