#include "app/user_pictures.h"

#include "app/picture_loader.h"
#include "cpu/cpu_renderer.h"
#include "mirror/mirror_system.h"
#include "scene/pattern_scene.h"

#include <GL/gl.h>

#include <chrono>

UserPictures* gUserPictures = nullptr;

// The fade's steps follow each other at this interval: the change takes
// about a second.
static constexpr double kStepSeconds = 1.0 / kNbrFadeSteps;

struct UserPictures {
    PictureLoader loader;
    double seconds = 60.0;
    bool isCpuDrawn = false;
    bool isStarted = false;
    bool isPending = false;     // asked, first step not shown yet
    PictureStep shown;          // the step shown last (its buffers)
    bool hasShown = false;
    double fadeStart = 0.0;     // on the clock of `clockOf`
    double nextChange = 0.0;
    double lastNow = 0.0;
    const MirrorSystem* clockOf = nullptr;
    bool isNewWindow = false;   // a new kaleidoscope, perhaps at the old one's address
    PictureChangeTimes times;

    UserPictures(const LoaderSettings& settings) : loader(settings) {}
};

static std::int64_t nowTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

UserPictures* startUserPictures(const std::string& path, int seconds, unsigned seed, bool isCpuDrawn)
{
    LoaderSettings settings;
    settings.path = path;
    settings.seed = seed;
    settings.forCpu = isCpuDrawn;
    settings.forGl = !isCpuDrawn;
    UserPictures* pictures = new UserPictures(settings);
    pictures->seconds = seconds;
    pictures->isCpuDrawn = isCpuDrawn;
    return pictures;
}

void stopUserPictures(UserPictures* pictures)
{
    delete pictures;
}

void userPicturesInNewWindow(UserPictures& p)
{
    p.isNewWindow = true;
}

void requestNextPicture(UserPictures& p)
{
    if (p.isPending)
        return;
    p.isPending = true;
    p.times.requested = nowTicks();
    p.loader.request();
}

// Every level into the texture the designed picture was uploaded to, which
// has the same size and levels.
static void uploadLevels(const PictureStep& step, unsigned texture)
{
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::uint8_t* level = step.glLevels.data();
    for (int l = 0; l < step.chain.nbrLevels; ++l) {
        const int w = step.chain.levels[l].width, h = step.chain.levels[l].height;
        glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, level);
        level += std::size_t{4} * w * h;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

static void show(UserPictures& p, MirrorSystem& ms, CpuRenderer* cpu)
{
    if (p.isCpuDrawn) {
        if (cpu != nullptr)
            swapCpuPicture(*cpu, p.shown.chain);
        return;
    }
    const unsigned texture = ms.scene != nullptr ? ms.scene->textureOf(0) : 0;
    if (texture != 0 && !p.shown.glLevels.empty())
        uploadLevels(p.shown, texture);
}

void stepUserPictures(UserPictures& p, MirrorSystem& ms, CpuRenderer* cpu)
{
    // Seconds as the user counts them: --speed hurries the scene, not the pictures.
    const double now = ms.wallTime;
    if (p.clockOf != &ms || p.isNewWindow) {
        // A new window's kaleidoscope: its clock starts afresh, and GL's
        // texture is the designed picture again.
        const double shift = now - p.lastNow;
        p.fadeStart += shift;
        p.nextChange += shift;
        p.clockOf = &ms;
        if (!p.isCpuDrawn && p.hasShown)
            show(p, ms, cpu);
        p.isNewWindow = false;
    }
    p.lastNow = now;
    if (!p.isStarted) {
        p.isStarted = true;
        requestNextPicture(p);
    }
    if (!p.isPending && p.hasShown && p.shown.step == kNbrFadeSteps && now >= p.nextChange)
        requestNextPicture(p);

    const int coming = p.hasShown && p.shown.step < kNbrFadeSteps ? p.shown.step + 1 : 1;
    if (coming > 1 && now < p.fadeStart + (coming - 1) * kStepSeconds)
        return;
    if (!p.loader.take(p.shown))
        return;
    p.hasShown = true;
    show(p, ms, cpu);
    if (p.shown.step == 1) {
        p.isPending = false;
        p.fadeStart = now;
        p.nextChange = now + p.seconds;
        p.times.decoding = p.shown.decodeTicks;
        p.times.rebuilding = p.shown.rebuildTicks;
        p.times.shown = nowTicks();
    }
}

const char* shownPictureName(const UserPictures& p)
{
    return p.hasShown ? p.shown.name.c_str() : nullptr;
}

bool settleUserPictures(UserPictures& p, double seconds)
{
    return p.loader.settle(seconds);
}

PictureChangeTimes lastPictureChange(const UserPictures& p)
{
    return p.times;
}
