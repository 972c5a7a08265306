// What the window says of a snapshot, frame by frame on a stepped clock: the
// line appears bottom right in the overlay's face once the snapshot is saved
// or has failed (in a write-protected directory, on a full disk), stays four
// seconds, and is never in a snapshot taken while it shows. Its pixels are
// checked against FreeType's own bitmaps of the words it must say.
#include "app/app_window.h"
#include "app/frame_clock.h"
#include "app/overlay_font.h"
#include "app/render_frame.h"
#include "mirror/mirror_system.h"
#include "platform/offscreen_gl.h"
#include "platform/sdl/font_match.h"
#include "platform/window.h"
#include "snapshot/png_bytes.h"
#include "snapshot/snapshot.h"
#include "support/notice_mask.h"
#include "support/snapshot_places.h"
#include "support/temp_dir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

std::int64_t nowMs = 0;
std::int64_t steppedCounter() { return nowMs; }
std::int64_t steppedFrequency() { return 1000; }

using Rgb = std::vector<unsigned char>;  // top row first

// What the stand-in presentation was handed: what the user would see.
Rgb presented;

void keepingSwap(PlatformWindow*)
{
    Rgb bottomUp(std::size_t(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t rowBytes = std::size_t(kWidth) * 3;
    presented.resize(bottomUp.size());
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(&presented[std::size_t(kHeight - 1 - y) * rowBytes], &bottomUp[std::size_t(y) * rowBytes], rowBytes);
}

enum class Dir { Writable, WriteProtected, Full };

struct Case {
    const char* label;
    Dir dir;
    double speed;  // of the scene's clock: the notice keeps the clock's own seconds
};

class SnapshotNoticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = makeTempDir("tamberlo-notice");
        ASSERT_FALSE(dir.empty());
        startDir = std::filesystem::current_path();
        ASSERT_TRUE(makeSnapshotPlaces(dir, &places));
        gl = createOffscreenGL(kWidth, kHeight);
        ASSERT_NE(gl, nullptr);
        FontFile file;
        ASSERT_TRUE(matchFontFile("Comic Sans MS", 12, 400, file)) << "no font at all";
        pixelHeight = (12 * platformVerticalDpi() + 36) / 72;
        ASSERT_TRUE(face.open(file.path, file.index, pixelHeight)) << file.path;
        resetShellFlags();
        setClockSource({steppedCounter, steppedFrequency});
        nowMs = 0;
        ms = std::make_unique<MirrorSystem>(kWidth, kHeight);
        font = std::make_unique<OverlayFont>("Comic Sans MS", 12, 400);
        ASSERT_EQ(font->pixelHeight, pixelHeight);
        gOverlayFont = font.get();
        app.ms = ms.get();
    }

    void TearDown() override
    {
        finishSnapshots(60.0);
        gOverlayFont = nullptr;
        font.reset();
        ms.reset();
        resetShellFlags();
        resetClock();
        destroyOffscreenGL(gl);
        std::filesystem::current_path(startDir);
        removeSnapshotMounts(places);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void frameAt(std::int64_t ms, int snapshots = 0)
    {
        nowMs = ms;
        gPendingSnapshots = snapshots;
        renderFrame(app, keepingSwap);
    }

    std::string snapshotName() const
    {
        char name[kSnapshotNameSize];
        formatSnapshotName(name, kWidth, kHeight, snapshotCounter);
        return name;
    }

    std::string dir;
    std::filesystem::path startDir;
    SnapshotPlaces places;
    OffscreenGL* gl = nullptr;
    NoticeFace face;
    int pixelHeight = 0;
    AppWindow app;
    std::unique_ptr<MirrorSystem> ms;
    std::unique_ptr<OverlayFont> font;
};

TEST_F(SnapshotNoticeTest, SaysHowTheSnapshotWentForFourSecondsAndNeverInASnapshot)
{
    const Case cases[] = {
        {"saved", Dir::Writable, 1.0},
        {"write-protected directory", Dir::WriteProtected, 1.0},
        {"full disk", Dir::Full, 1.0},
        {"saved, scene at speed 4", Dir::Writable, 4.0},
        {"saved, scene at speed 0.25", Dir::Writable, 0.25},
    };
    double speed = 1.0;
    std::int64_t t = 1000;
    for (int i = 0; i < 5; ++i, t += 200)
        frameAt(t);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.speed != speed) {
            // A run of its own, the speed being the run's.
            ms.reset();
            resetClock();
            setClockSource({steppedCounter, steppedFrequency});
            setClockSpeed(speed = c.speed);
            ms = std::make_unique<MirrorSystem>(kWidth, kHeight);
            app.ms = ms.get();
            frameAt(t += 200);
        }
        std::string where = places.plain, words;
        if (c.dir == Dir::WriteProtected) {
            if (places.protectedError == 0) {
                ADD_FAILURE() << "no write-protected directory to be had here";
                continue;
            }
            where = places.locked;
            words = std::string("Snapshot not saved: ") + std::strerror(places.protectedError);
        } else if (c.dir == Dir::Full) {
            if (!places.isFull) {
                std::printf("no full disk to be had without root: case passed over\n");
                continue;
            }
            where = places.small;
            words = std::string("Snapshot not saved: ") + std::strerror(ENOSPC);
        }
        ASSERT_EQ(chdir(where.c_str()), 0);
        frameAt(t += 200, 1);
        ASSERT_TRUE(finishSnapshots(60.0));
        ASSERT_EQ(chdir(places.plain.c_str()), 0);
        if (c.dir == Dir::Writable)
            words = "Snapshot saved: " + snapshotName();
        const NoticeMask notice = face.mask(words, kWidth, kHeight);
        ASSERT_GT(notice.white, 200) << words;

        // Shown from the first frame after the outcome to the last before
        // four seconds have passed.
        const std::int64_t shownAt = t += 200;
        for (const std::int64_t at : {shownAt, shownAt + 1000, shownAt + 2000, shownAt + 3900}) {
            frameAt(at);
            EXPECT_EQ(offNotice(presented, notice), 0) << "\"" << words << "\" not shown at " << at - shownAt << " ms";
        }
        for (const std::int64_t at : {shownAt + 4100, shownAt + 6000}) {
            frameAt(at);
            EXPECT_EQ(whiteOfNotice(presented, notice), 0) << "still shown at " << at - shownAt << " ms";
        }

        // A snapshot taken while the notice shows holds the frame shown
        // but for the notice, and nothing of the notice.
        frameAt(t = shownAt + 6200, 1);
        ASSERT_TRUE(finishSnapshots(60.0));
        frameAt(t += 200);
        const NoticeMask savedNotice = face.mask("Snapshot saved: " + snapshotName(), kWidth, kHeight);
        ASSERT_EQ(offNotice(presented, savedNotice), 0) << "no notice for the snapshot";
        frameAt(t += 1000, 1);
        const Rgb shown = presented;
        // The writer's thread numbers the file: its name once it is written.
        ASSERT_TRUE(finishSnapshots(60.0));
        const std::string name = snapshotName();
        const PngBytes png = readPngBytes(name);
        ASSERT_EQ(png.error, "") << name;
        ASSERT_EQ(png.rgb.size(), shown.size());
        EXPECT_EQ(offNotice(shown, savedNotice), 0) << "the notice was not shown";
        EXPECT_EQ(differingOutside(png.rgb, shown, savedNotice), 0) << "the snapshot is not the frame shown";
        EXPECT_EQ(whiteOfNotice(png.rgb, savedNotice), 0) << "the notice is in the snapshot";
        std::printf("%s: \"%s\" shown (%d glyph pixels) from %.1f s to %.1f s; the snapshot under \"%s\" "
                    "is the frame shown but for the notice\n",
                    c.label, words.c_str(), notice.white, shownAt / 1000.0, (shownAt + 3900) / 1000.0,
                    name.c_str());
        t += 4000;
    }
}

}  // namespace
