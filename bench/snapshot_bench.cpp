// A snapshot of a 1920 x 1080 kaleidoscope frame, until its file is saved,
// against the floor of encoding the same pixels with libpng, at the same
// settings (RGB, 8 bits, the three text chunks, the library's default
// filters and compression), into memory. The read-back alone is timed too:
// the floor cannot avoid the encoding, and no snapshot can avoid reading
// the frame. So is what the frame loop itself spends: writeSnapshot, which
// reads the frame and hands it to the writer's thread.
#include "bench/bench_scene.h"
#include "bench/paired_times.h"
#include "mirror/mirror_system.h"
#include "snapshot/snapshot.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

struct MemoryPng {
    std::vector<unsigned char> bytes;
};

static void appendToMemory(png_structp png, png_bytep data, png_size_t length)
{
    // The pointer encodeFloor gave to png_set_write_fn comes back here, so the cast must match the
    // type passed there.
    auto* out = static_cast<MemoryPng*>(png_get_io_ptr(png));
    out->bytes.insert(out->bytes.end(), data, data + length);
}

// A null flush function would make libpng fall back on its own, which takes the io pointer for a
// FILE*; here it is a MemoryPng.
static void noFlush(png_structp) {}

static void setText(png_text& entry, int compression, const char* key, const char* text)
{
    entry.compression = compression;
    entry.key = const_cast<char*>(key);
    entry.text = const_cast<char*>(text);
}

static bool encodeFloor(const char* title, unsigned char** rows, int width, int height, MemoryPng& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, because info stays null when png is null.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports an error by jumping back here with a non-zero value, from whichever call
    // below failed; png and info do not change after this point, so both can still be destroyed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToMemory, noFlush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_text text[3] = {};
    setText(text[0], PNG_TEXT_COMPRESSION_NONE, "Title", title);
    setText(text[1], PNG_TEXT_COMPRESSION_NONE, "Author", "Orvandel");
    setText(text[2], PNG_TEXT_COMPRESSION_zTXt, "Description", "Kaleidoscope Snapshot");
    // Set before png_write_info, which puts the text chunks ahead of the image data.
    png_set_text(png, info, text, 3);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

static void readBack(unsigned char* pixels)
{
    // Rows packed without padding, so that a row is exactly rowBytes long, as the row pointers
    // assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kBenchWidth, kBenchHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

static void snapshotAgainstFloor(benchmark::State& state)
{
    const FrameSetup setup = {false, 24};
    MirrorSystem* ms = makeBenchMirrorSystem(setup);
    // The frame a user would save: drawn, not yet presented.
    stepClock(kFrameStepMs);
    holdReflections(*ms, setup);
    ms->drawFrame(kDrawMirrored);
    // Drawing still queued would otherwise be paid for by the first read.
    glFinish();

    const std::size_t rowBytes = std::size_t{kBenchWidth} * 3;
    std::vector<unsigned char> pixels(rowBytes * kBenchHeight);
    std::vector<unsigned char*> rows(kBenchHeight);
    // OpenGL returns the bottom row first and PNG wants the top one first: with 1080 rows, rows[0]
    // points at row 1079 of the buffer and rows[1079] at its start.
    for (int i = 0; i < kBenchHeight; ++i)
        rows[i] = pixels.data() + (kBenchHeight - 1 - i) * rowBytes;
    // The first floor needs pixels before the loop has read any; later passes encode what the pass
    // before them read last.
    readBack(pixels.data());
    MemoryPng png;
    // A raw frame is 1920 x 1080 x 3 = 6,220,800 bytes, so 16 MiB leaves room for the PNG without
    // regrowing inside the timed floor; clear() keeps the capacity between passes.
    png.bytes.reserve(16u << 20);

    PairedTimes wall, withReadBack;
    std::vector<double> readTimes, loopTimes;
    std::size_t pngBytes = 0, fileBytes = 0;
    for (auto _ : state) {
        const double w0 = wallSeconds();
        writeSnapshot(*ms);
        const double inLoop = wallSeconds();
        finishSnapshots();
        const double w1 = wallSeconds();
        char name[kSnapshotNameSize];
        formatSnapshotName(name, kBenchWidth, kBenchHeight, snapshotCounter);
        if (std::FILE* f = std::fopen(name, "rb")) {
            std::fseek(f, 0, SEEK_END);
            fileBytes = static_cast<std::size_t>(std::ftell(f));
            std::fclose(f);
        }
        unlink(name);
        png.bytes.clear();
        const double w2 = wallSeconds();
        encodeFloor(name, rows.data(), kBenchWidth, kBenchHeight, png);
        const double w3 = wallSeconds();
        readBack(pixels.data());
        const double w4 = wallSeconds();
        state.SetIterationTime(w1 - w0);
        wall.add(w1 - w0, w3 - w2);
        // The same snapshot time against encoding and read-back together, w2 to w4, where wall
        // counts the encoding alone.
        withReadBack.add(w1 - w0, w4 - w2);
        readTimes.push_back(w4 - w3);
        loopTimes.push_back(inLoop - w0);
        pngBytes = png.bytes.size();
    }
    state.counters["ms"] = wall.medianSubject() * 1e3;
    state.counters["floor_ms"] = wall.medianFloor() * 1e3;
    state.counters["x_floor"] = wall.medianRatio();
    state.counters["readback_ms"] = PairedTimes::median(readTimes) * 1e3;
    state.counters["in_frame_loop_ms"] = PairedTimes::median(loopTimes) * 1e3;
    state.counters["x_floor_with_readback"] = withReadBack.medianRatio();
    state.counters["png_MB"] = pngBytes / 1e6;
    state.counters["file_MB"] = fileBytes / 1e6;
    if (fileBytes == 0)
        state.SkipWithError("writeSnapshot wrote no file");
    delete ms;
}

void registerSnapshotBenchmarks(int iterations)
{
    // Manual time, because each pass also runs the floor, which must stay out of the reported
    // time.
    benchmark::RegisterBenchmark("Snapshot/writeSnapshot", snapshotAgainstFloor)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
}
