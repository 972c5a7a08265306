// tamberlo-picture-change: how soon a change of the user's picture reaches
// the screen, on one processor: a 12-megapixel JPEG (4000 x 3000, made
// here) is asked for as the timer asks, and the time to the end of the
// first frame drawn with the new picture is taken, with the decode's share
// (reading and decoding the file on the loader thread) and the rebuild's
// (cutting the discs and building the first step's mip chains). Frames are
// drawn at 24 a second meanwhile, by the CPU renderer and by GL (Mesa,
// offscreen), and the frame thread's own allocations are counted from the
// request to the last step of the fade.
#include "app/user_pictures.h"
#include "bench/bench_clock.h"
#include "bench/counting_allocator.h"
#include "cpu/cpu_renderer.h"
#include "mirror/mirror_system.h"
#include "platform/offscreen_gl.h"

#include <GL/gl.h>
#include <jpeglib.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A photo-like 12-megapixel JPEG: smooth colour fields and fine noise, as
// costly to decode as a camera's.
bool writeLargeJpeg(const std::string& path, int width, int height)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    unsigned v = 12345;
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            v = v * 1103515245u + 12345u;
            const int noise = static_cast<int>((v >> 16) % 25) - 12;
            row[3 * x] = static_cast<unsigned char>(std::clamp(40 + 180 * x / width + noise, 0, 255));
            row[3 * x + 1] = static_cast<unsigned char>(std::clamp(60 + 150 * y / height + noise, 0, 255));
            row[3 * x + 2] = static_cast<unsigned char>(std::clamp(200 - 120 * (x + y) / (width + height) + noise, 0, 255));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

struct Round {
    double latency = 0, decode = 0, rebuild = 0;
};

// One renderer's rounds: frames at 24 a second, a change asked for in each.
std::vector<Round> measure(bool isCpu, const std::string& photo, int width, int height, int rounds,
                           double* ownAllocationsPerFrame, double* otherAllocationsPerFrame, double* stopSeconds)
{
    OffscreenGL* gl = isCpu ? nullptr : createOffscreenGL(width, height);
    CpuRenderer* cpu = isCpu ? createCpuRenderer(1) : nullptr;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    CpuFrame frame{pixels.data(), width, height, width};
    auto* ms = new MirrorSystem(width, height, !isCpu);
    UserPictures* pictures = startUserPictures(photo, 3600, 7, isCpu);
    std::vector<Round> out;
    out.reserve(static_cast<std::size_t>(rounds));  // nothing of the bench's own allocated in the frame loop
    std::uint64_t ownAllocations = 0, otherAllocations = 0, framesCounted = 0;
    double next = wallSeconds();
    double requestedAt = 0.0;
    bool isWaiting = false, isCounting = false;
    AllocationCount before{};
    int frames = 0, requestFrame = 0;
    // The first picture comes by itself; then one change every three seconds.
    while (static_cast<int>(out.size()) < rounds) {
        ++frames;
        if (!isWaiting && frames % 72 == 0) {
            before = countAllocations();
            if (out.empty())
                startAttribution();
            isCounting = true;
            requestFrame = frames;
            requestedAt = wallSeconds();
            requestNextPicture(*pictures);
            isWaiting = true;
        }
        if (isCpu) {
            stepUserPictures(*pictures, *ms, cpu);
            ms->advanceFrame(kDrawMirrored);
            drawCpuFrame(*cpu, *ms, frame);
        } else {
            stepUserPictures(*pictures, *ms, nullptr);
            ms->drawFrame(kDrawMirrored);
            glFinish();
        }
        const double drawn = wallSeconds();
        const PictureChangeTimes t = lastPictureChange(*pictures);
        if (isWaiting && t.shown > 0 && t.shown * 1e-9 >= requestedAt) {
            out.push_back({drawn - requestedAt, t.decoding * 1e-9, t.rebuilding * 1e-9});
            isWaiting = false;
        }
        // Counted until the fade's last step is in.
        if (isCounting && !isWaiting && drawn - requestedAt > 1.5) {
            const AllocationCount after = countAllocations();
            ownAllocations += after.oursThisThread - before.oursThisThread;
            otherAllocations += (after.thisThread - before.thisThread) - (after.oursThisThread - before.oursThisThread);
            if (out.size() == 1) {
                // Who allocated during the first change, on every thread.
                stopAttribution();
                std::printf("%s\n", describeAllocationCallers(isCpu ? "the first change, CPU renderer"
                                                                      : "the first change, GL").c_str());
            }
            framesCounted += static_cast<std::uint64_t>(frames - requestFrame + 1);
            isCounting = false;
        }
        next += 1.0 / 24.0;
        const double wait = next - wallSeconds();
        if (wait > 0)
            usleep(static_cast<useconds_t>(wait * 1e6));
        else
            next = wallSeconds();
    }
    // Told to stop while it decodes, as a display mode is by SIGTERM: the
    // fade's last steps taken first, so that the loader is free.
    for (int i = 0; i < 48; ++i) {
        stepUserPictures(*pictures, *ms, cpu);
        ms->advanceFrame(kDrawMirrored);
        usleep(41667);
    }
    requestNextPicture(*pictures);
    usleep(15000);
    const double stopAt = wallSeconds();
    stopUserPictures(pictures);
    pictures = nullptr;
    *stopSeconds = wallSeconds() - stopAt;
    *ownAllocationsPerFrame = framesCounted > 0 ? static_cast<double>(ownAllocations) / framesCounted : 0.0;
    *otherAllocationsPerFrame = framesCounted > 0 ? static_cast<double>(otherAllocations) / framesCounted : 0.0;
    delete ms;
    destroyCpuRenderer(cpu);
    if (gl != nullptr)
        destroyOffscreenGL(gl);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    int width = 1920, height = 1080, rounds = 6;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0)
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[i + 1]);
    }
    // One processor for everything: the frames, the loader, GL's threads.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    sched_setaffinity(0, sizeof one, &one);
    setenv("LP_NUM_THREADS", "1", 1);

    char folder[] = "/tmp/tamberlo-picture-change-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    const std::string photo = std::string(folder) + "/twelve-megapixels.jpg";
    if (!writeLargeJpeg(photo, 4000, 3000)) {
        std::fprintf(stderr, "tamberlo-picture-change: cannot write %s\n", photo.c_str());
        return 1;
    }
    for (const bool isCpu : {true, false}) {
        double allocations = 0.0, others = 0.0, stop = 0.0;
        const std::vector<Round> runs = measure(isCpu, photo, width, height, rounds, &allocations, &others, &stop);
        std::vector<double> latency, decode, rebuild;
        for (const Round& r : runs) {
            latency.push_back(r.latency);
            decode.push_back(r.decode);
            rebuild.push_back(r.rebuild);
        }
        const double worst = latency.empty() ? 0.0 : *std::max_element(latency.begin(), latency.end());
        std::printf("RESULT picture change, 12-megapixel JPEG, one processor, %s at %dx%d: request to the new "
                    "picture's first frame %.1f ms median, %.1f ms slowest of %zu (target 300 ms: %s); of which "
                    "decode %.1f ms, rebuild (discs and the first step's chains) %.1f ms; the frame thread's own "
                    "allocations while it loads and fades %.2f a frame (the libraries' on that thread, for information: %.1f); "
                    "told to stop 15 ms into a decode, stopped in %.1f ms\n",
                    isCpu ? "CPU renderer" : "GL", width, height, upperMedian(latency) * 1e3, worst * 1e3,
                    latency.size(), upperMedian(latency) <= 0.300 ? "met" : "NOT met", upperMedian(decode) * 1e3,
                    upperMedian(rebuild) * 1e3, allocations, others, stop * 1e3);
    }
    std::system((std::string("rm -rf '") + folder + "'").c_str());
    return 0;
}
