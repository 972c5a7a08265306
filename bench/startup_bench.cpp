// Building a mirror system (seed, projection, scene, ten sprites, the three
// textures decoded and mipmapped) against the floor of that work done
// directly with the same libraries: the four JPEGs decoded from the same
// bytes, picture and mask combined, and gluBuild2DMipmaps for each texture.
#include "bench/bench_scene.h"
#include "bench/counting_allocator.h"
#include "bench/paired_times.h"
#include "app/program_icon.h"
#include "images/icon_cut.h"
#include "images/jpeg_loader.h"
#include "images/texture_image.h"
#include "mirror/mirror_system.h"
#include "resources/resources.h"
#include "scene/display_mode.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <memory>

// Buffers left uninitialised: the floor clears nothing it will overwrite.
using Pixels = std::unique_ptr<unsigned char[]>;

// Decodes a whole image, several rows per call, straight into one buffer.
static bool decodeFloor(const char* name, Pixels& pixels, int* width, int* height, int* components)
{
    const unsigned char* data = nullptr;
    std::uint32_t size = 0;
    // The one way to return false: libjpeg's default error handler ends the process on a fatal
    // decoding error.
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
    // The output size is settled only once jpeg_start_decompress has run; the width is widened
    // first so that the product is formed in size_t.
    const std::size_t rowLength = std::size_t{cinfo.output_width} * cinfo.output_components;
    pixels.reset(new unsigned char[rowLength * cinfo.output_height]);
    JSAMPROW rows[16];
    // output_scanline moves on by the rows actually delivered, which may be fewer than asked for,
    // so each pass starts from it again.
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        // With 100 rows and full batches, count is 16 six times and then 4; without the cut the
        // last batch would point past the buffer.
        JDIMENSION count = cinfo.output_height - first;
        if (count > 16)
            count = 16;
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels.get() + (first + i) * rowLength;
        jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Uploads the pixels with a full mip chain. The format also serves as the internal format, so a
// GL_ALPHA image is stored as alpha alone. The new texture is still bound on return.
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

// Returns 0 when either image is not found, a value glGenTextures never gives out as a name.
static GLuint pictureFloor()
{
    Pixels rgb, mask;
    int w = 0, h = 0, c = 0, mw = 0, mh = 0, mc = 0;
    if (!decodeFloor("ZEL_LG_RGB", rgb, &w, &h, &c) || !decodeFloor("ZEL_LG_MASK", mask, &mw, &mh, &mc))
        return 0;
    Pixels rgba(new unsigned char[static_cast<std::size_t>(w) * h * 4]);
    // The mask is indexed by the picture's pixel number, so it must have the same size and one
    // byte a pixel. For i = 2, colour bytes 6 to 8 and mask byte 2 become bytes 8 to 11.
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
        rgba[4 * i] = rgb[3 * i];
        rgba[4 * i + 1] = rgb[3 * i + 1];
        rgba[4 * i + 2] = rgb[3 * i + 2];
        rgba[4 * i + 3] = mask[i];
    }
    return mipmapped(GL_RGBA, w, h, rgba.get());
}

// The decoded gray byte is uploaded as alpha unchanged, which takes for granted that the JPEG
// decodes to one component.
static GLuint grayFloor(const char* name)
{
    Pixels gray;
    int w = 0, h = 0, c = 0;
    if (!decodeFloor(name, gray, &w, &h, &c))
        return 0;
    return mipmapped(GL_ALPHA, w, h, gray.get());
}

// The floor, textures left in names[3] for the caller to delete.
static bool buildFloor(GLuint names[3])
{
    names[0] = pictureFloor();
    names[1] = grayFloor("CLOUDS_MASK");
    names[2] = grayFloor("LOGO_MASK");
    return names[0] != 0 && names[1] != 0 && names[2] != 0;
}

static void startUpAgainstFloor(benchmark::State& state)
{
    {
        // An untimed trial build: it shows that all the images are there, so the loop need not
        // test the floor's result again.
        GLuint names[3] = {};
        if (!buildFloor(names)) {
            state.SkipWithError("the images are not embedded in this build");
            return;
        }
        glDeleteTextures(3, names);
    }
    resetDisplayMode();
    PairedTimes wall;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const AllocationCount before = countAllocations();
        const double w0 = wallSeconds();
        auto* ms = new MirrorSystem(kBenchWidth, kBenchHeight);
        // GL may still be working when the constructor returns; waiting puts that work inside the
        // measured span.
        glFinish();
        const double w1 = wallSeconds();
        allocations += countAllocations().all - before.all;
        // Torn down and waited for before w2, so that the deletion is not charged to the floor.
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
        wall.add(w1 - w0, w3 - w2);
    }
    state.counters["ms"] = wall.medianSubject() * 1e3;
    state.counters["floor_ms"] = wall.medianFloor() * 1e3;
    state.counters["x_floor"] = wall.medianRatio();
    state.counters["allocs"] = allocations / static_cast<double>(state.iterations());
}

// One loader against its share of the floor.
static void loaderAgainstFloor(benchmark::State& state, bool isPicture)
{
    PairedTimes wall;
    for (auto _ : state) {
        TextureImage image = {};
        const double w0 = wallSeconds();
        if (isPicture)
            loadMaskedJpegResource(image, "ZEL_LG_RGB", "ZEL_LG_MASK");
        else
            loadJpegResource(image, "CLOUDS_MASK");
        // w1 both ends the loader's span and starts the floor's, so this wait is what keeps the
        // loader's GL work out of the floor's time.
        glFinish();
        const double w1 = wallSeconds();
        const GLuint floor = isPicture ? pictureFloor() : grayFloor("CLOUDS_MASK");
        glFinish();
        const double w2 = wallSeconds();
        // A zero name on either side marks a failed load and ends the run before this pass's times
        // are recorded.
        if (image.textureId == 0 || floor == 0) {
            state.SkipWithError("the images are not embedded in this build");
            break;
        }
        glDeleteTextures(1, &image.textureId);
        glDeleteTextures(1, &floor);
        state.SetIterationTime(w1 - w0);
        wall.add(w1 - w0, w2 - w1);
    }
    state.counters["ms"] = wall.medianSubject() * 1e3;
    state.counters["floor_ms"] = wall.medianFloor() * 1e3;
    state.counters["x_floor"] = wall.medianRatio();
}

// The window's icon, cut once a run from the decoded sprite picture before
// the first window shows.
static void windowIcon(benchmark::State& state)
{
    // No manual time here: the framework's clock covers the whole pass, the free included.
    for (auto _ : state) {
        TextureImage picture{};
        if (!decodeMaskedJpeg(picture, "ZEL_LG_RGB", "ZEL_LG_MASK", findResource)) {
            state.SkipWithError("the images are not embedded in this build");
            break;
        }
        // Keeps the compiler from dropping the cut, whose result nothing else uses.
        benchmark::DoNotOptimize(cutIcon(picture.pixels, picture.width, picture.height, kProgramIconSide));
        // The decoded pixels are the caller's to release; without this each pass would leak a
        // whole picture.
        std::free(picture.pixels);
    }
}

void registerStartUpBenchmarks(int iterations)
{
    benchmark::RegisterBenchmark("WindowIcon/decodeAndCut", windowIcon)->Iterations(iterations)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StartUp/MirrorSystem", startUpAgainstFloor)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    // The last argument reaches loaderAgainstFloor as isPicture: true for the colour image with
    // its mask, false below for the clouds mask alone.
    benchmark::RegisterBenchmark("StartUp/loadMaskedJpegResource", loaderAgainstFloor, true)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StartUp/loadJpegResource:clouds", loaderAgainstFloor, false)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
}
