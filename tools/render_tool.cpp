// tamberlo-render: the kaleidoscope as the program would show it during a
// run, offscreen: one frame to a PNG, or a sequence of frames to numbered
// PNGs or a YUV4MPEG2 stream for a video. No window: the CPU renderer, or
// GL on an offscreen context, draws, and a stepped clock plays the run from
// its start frame by frame at a fixed rate, so the drift, the mode switch and
// the glides happen as they would, and a sequence is that run's frames one
// after the other.
#include "app/frame_clock.h"
#include "app/frame_renderer.h"
#include "app/run_options.h"
#include "app/user_pictures.h"
#include "cpu/cpu_renderer.h"
#include "mirror/mirror_system.h"
#include "mirror/random.h"
#include "platform/files.h"
#include "platform/offscreen_gl.h"
#include "platform/terminal.h"
#include "tools/frame_path.h"
#include "tools/png_file.h"
#include "tools/y4m_writer.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

static std::int64_t nowMs = 0;
static std::time_t runSeed = 0;

static std::int64_t steppedCounter() { return nowMs; }
static std::int64_t steppedFrequency() { return 1000; }
static std::time_t chosenCalendar() { return runSeed; }

static const char kUsage[] =
    "usage: tamberlo-render [--time SECONDS] [--seed 0-255] [--size WxH] [--fps F]\n"
    "                       [--frames N] [--speed X] [--renderer auto|gl|cpu]\n"
    "                       [--images PATH [--image-seconds S]] OUT\n"
    "       tamberlo-render --help | --version\n"
    "  plays a run at F frames a second (default 24) and renders its frame at\n"
    "  SECONDS after the start (default 30) and the N - 1 frames after it\n"
    "  (default 1), at WxH pixels (default 960x540). OUT is\n"
    "    NAME.png         one frame\n"
    "    NAME_%04d.png    numbered PNGs, the first numbered 0\n"
    "    NAME.y4m or -    a YUV4MPEG2 stream (4:2:0), to a file or standard output\n"
    "  the run's scene going X times as fast as designed (0.25 to 4, default 1),\n"
    "  as tamberlo --speed X shows it; drawn by GL's designed passes (gl), by the\n"
    "  CPU renderer without GL (cpu), or by the CPU where GL is a software\n"
    "  rasteriser and by GL elsewhere (auto, the default); with PATH, the sprites\n"
    "  cut from that picture or from the pictures of that folder, a new one every\n"
    "  S seconds (default 60), as the program shows them, each change waited for\n";

struct Options {
    double seconds = 30.0;
    double speed = 1.0;
    int width = 960, height = 540, fps = 24, frames = 1;
    RendererChoice renderer = RendererChoice::Auto;
    std::string out;
    std::string images;
    int imageSeconds = 60;
};

enum class Request { render, help, version, bad };

// The whole text a number, and nothing after it.
static bool parseNumber(const char* text, double* number)
{
    char* end = nullptr;
    *number = std::strtod(text, &end);
    return end != text && *end == '\0';
}

static Request parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--help") == 0)
            return Request::help;
        if (std::strcmp(argv[i], "--version") == 0)
            return Request::version;
        if (std::strcmp(argv[i], "--time") == 0 && hasValue)
            o.seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--seed") == 0 && hasValue)
            runSeed = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--size") == 0 && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2)
                return Request::bad;
        } else if (std::strcmp(argv[i], "--fps") == 0 && hasValue)
            o.fps = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--frames") == 0 && hasValue)
            o.frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--speed") == 0 && hasValue) {
            if (!parseNumber(argv[++i], &o.speed) || !(o.speed >= kSlowestSpeed && o.speed <= kFastestSpeed))
                return Request::bad;
        } else if (std::strcmp(argv[i], "--images") == 0 && hasValue)
            o.images = argv[++i];
        else if (std::strcmp(argv[i], "--image-seconds") == 0 && hasValue)
            o.imageSeconds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--renderer") == 0 && hasValue) {
            if (!parseRendererChoice(argv[++i], &o.renderer))
                return Request::bad;
        } else if ((argv[i][0] != '-' || std::strcmp(argv[i], "-") == 0) && o.out.empty())
            o.out = argv[i];
        else
            return Request::bad;
    }
    // A plain PNG name holds one frame only.
    const bool isSequenceOut = isStreamPath(o.out) || isNumberedPath(o.out);
    const bool isGood = !o.out.empty() && o.seconds >= 0.0 && o.seconds < 1e6 && o.width >= 1 && o.height >= 1 &&
                        o.width <= 8192 && o.height <= 8192 && o.fps >= 1 && o.fps <= 1000 && o.frames >= 1 &&
                        o.frames <= 1000000 && (o.frames == 1 || isSequenceOut) && o.imageSeconds >= 5 &&
                        o.imageSeconds <= 3600;
    return isGood ? Request::render : Request::bad;
}

// What draws: GL's passes into an offscreen context, or the CPU renderer
// into a frame of its own, with no GL at all.
struct Drawing {
    OffscreenGL* gl = nullptr;
    CpuRenderer* cpu = nullptr;
    UserPictures* pictures = nullptr;
    std::vector<std::uint32_t> pixels;
    std::vector<unsigned char> rows;
};

// The run's frame f, f / fps seconds after its start, on the whole
// millisecond the clock shows then. The CPU renderer needs to draw only the
// frames it shows: the run's state moves on without it.
static void playRunFrame(Drawing& d, MirrorSystem& ms, std::int64_t f, int fps, bool isShown)
{
    nowMs = f * 1000 / fps;
    // The clock stands still while the loader works: every change shows
    // at the frame it would on a machine of any speed.
    if (d.pictures != nullptr) {
        settleUserPictures(*d.pictures, 120.0);
        stepUserPictures(*d.pictures, ms, d.cpu);
    }
    if (d.cpu == nullptr) {
        ms.drawFrame(kDrawMirrored);
        return;
    }
    ms.advanceFrame(kDrawMirrored);
    if (isShown) {
        CpuFrame frame{d.pixels.data(), ms.viewWidth, ms.viewHeight, ms.viewWidth};
        drawCpuFrame(*d.cpu, ms, frame);
    }
}

// RGB, top row first, as PNG and YUV4MPEG2 want it.
static void readFrame(Drawing& d, int width, int height, std::vector<unsigned char>& image)
{
    image.resize(static_cast<size_t>(width) * height * 3);
    const size_t stride = static_cast<size_t>(width) * 3;
    if (d.cpu != nullptr) {
        for (size_t i = 0; i < d.pixels.size(); ++i) {
            image[3 * i] = static_cast<unsigned char>(d.pixels[i] >> 16);
            image[3 * i + 1] = static_cast<unsigned char>(d.pixels[i] >> 8);
            image[3 * i + 2] = static_cast<unsigned char>(d.pixels[i]);
        }
        return;
    }
    d.rows.resize(image.size());
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, d.rows.data());
    // GL reads bottom row first.
    for (int y = 0; y < height; ++y)
        std::memcpy(&image[y * stride], &d.rows[(height - 1 - y) * stride], stride);
}

int main(int argc, char** argv)
{
    // Names in any script: the arguments as UTF-8, wherever they came from.
    std::vector<std::string> arguments = platformArguments(argc, argv);
    std::vector<char*> pointers = {argv[0]};
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    Options o;
    switch (parse(static_cast<int>(pointers.size()) - 1, pointers.data(), o)) {
    case Request::render:
        break;
    case Request::help:
        std::fputs(kUsage, stdout);
        return 0;
    case Request::version:
        std::printf("tamberlo-render %s\n", TAMBERLO_VERSION);
        return 0;
    case Request::bad:
        std::fputs(kUsage, stderr);
        return 2;
    }
    const bool isStream = isStreamPath(o.out);
    const bool toStdout = o.out == "-";
    std::FILE* stream = nullptr;
    if (isStream) {
        if (toStdout)
            platformMakeBinary(stdout);
        stream = toStdout ? stdout : platformOpenFile(o.out.c_str(), "wb");
        if (stream == nullptr) {
            std::perror(o.out.c_str());
            return 1;
        }
    }

    Drawing d;
    if (o.renderer != RendererChoice::Cpu)
        d.gl = createOffscreenGL(o.width, o.height);
    // Software GL replays every frame before the one asked for, at the cost
    // of drawing it; the CPU renderer draws only the frames it writes.
    const char* glRenderer = d.gl != nullptr ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : nullptr;
    const RendererKind kind = pickRenderer(o.renderer, glRenderer);
    const bool isCpu = kind == RendererKind::Cpu;
    if (isCpu) {
        destroyOffscreenGL(d.gl);
        d.gl = nullptr;
        d.cpu = createCpuRenderer(0);
        d.pixels.resize(static_cast<size_t>(o.width) * o.height);
    }
    if (d.gl == nullptr && d.cpu == nullptr)
        return 1;
    setClockSource({steppedCounter, steppedFrequency});
    setClockSpeed(o.speed);
    setCalendarSource(chosenCalendar);
    auto* ms = new MirrorSystem(o.width, o.height, !isCpu);
    if (!o.images.empty())
        d.pictures = startUserPictures(o.images, o.imageSeconds, static_cast<unsigned>(runSeed), isCpu);

    // The frame nearest the time asked for; the run up to it as it would go.
    const std::int64_t first = std::llround(o.seconds * o.fps);
    for (std::int64_t f = 1; f < first; ++f)
        playRunFrame(d, *ms, f, o.fps, false);

    Y4mWriter y4m(stream, o.width, o.height, o.fps);
    bool ok = !isStream || y4m.start();
    const bool showProgress = o.frames > 1 && platformIsTerminal(stderr);
    std::vector<unsigned char> image;
    const double firstTime = static_cast<double>(first * 1000 / o.fps) / 1000.0;
    for (int k = 0; k < o.frames && ok; ++k) {
        playRunFrame(d, *ms, first + k, o.fps, true);
        readFrame(d, o.width, o.height, image);
        if (isStream)
            ok = y4m.writeFrame(image.data());
        else
            ok = writePngFile(numberedPath(o.out, k).c_str(), image.data(), o.width, o.height);
        if (showProgress)
            std::fprintf(stderr, "\rtamberlo-render: frame %d of %d, %.3f s", k + 1, o.frames, ms->wallTime);
    }
    if (showProgress)
        std::fputc('\n', stderr);
    if (isStream && !toStdout && std::fclose(stream) != 0)
        ok = false;
    if (isStream && toStdout && std::fflush(stdout) != 0)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "tamberlo-render: cannot write %s\n", o.out.c_str());
    // The standard output may be the stream itself.
    else if (!toStdout)
        std::printf("%s: %d frame%s from %.3f s, seed %ld, %s, %.2f reflections at the last, %s\n",
                    o.out.c_str(), o.frames, o.frames == 1 ? "" : "s", firstTime, static_cast<long>(runSeed),
                    ms->isMirrored ? "mirrored" : "fly-through", static_cast<double>(ms->nbrReflections),
                    rendererName(kind));
    stopUserPictures(d.pictures);
    delete ms;
    destroyCpuRenderer(d.cpu);
    if (d.gl != nullptr)
        destroyOffscreenGL(d.gl);
    return ok ? 0 : 1;
}
