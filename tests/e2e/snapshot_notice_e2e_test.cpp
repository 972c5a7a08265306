// P in the real program, started where a snapshot can be saved, in a
// write-protected directory and on a full disk: the window says how it went,
// bottom right in the overlay's face, for a few seconds; stderr still says
// why not; and a snapshot taken while the notice shows holds the frame
// shown without it.
#include "on_test_display.h"
#include "program.h"
#include "screen_shooter.h"
#include "snapshot/png_bytes.h"
#include "support/font_choice.h"
#include "support/notice_mask.h"
#include "support/snapshot_places.h"
#include "test_window.h"
#include "waiting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Dir { Writable, WriteProtected, Full };

struct Case {
    const char* label;
    Dir dir;
    const char* renderer;
};

// Used both to find the file and to word the expected notice. 640 by 480 and number 1 give
// snap_640_x_480_1.png; %03d pads short sizes but cuts nothing.
std::string snapshotName(int width, int height, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, "snap_%03d_x_%03d_%d.png", width, height, number);
    return name;
}

class SnapshotNoticeEndToEnd : public OnTestDisplay {
protected:
    void SetUp() override
    {
        OnTestDisplay::SetUp();
        // A return here leaves dir empty, so TearDown() removes no directory.
        if (IsSkipped() || HasFatalFailure())
            return;
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/tamberlo-notice-e2e-XXXXXX";
        dir = mkdtemp(pattern);
        ASSERT_TRUE(makeSnapshotPlaces(dir, &places));
        // The program's font, as fontconfig picks it, at 12 points of the
        // 96 DPI set here.
        ASSERT_EQ(std::system("echo 'Xft.dpi: 96' | xrdb -nocpp -load -"), 0);
        const std::string font = fontconfigChoice("Comic Neue:weight=regular:slant=roman");
        ASSERT_FALSE(font.empty()) << "no Comic Neue";
        // 12 points at 96 DPI are 12 * 96 / 72 = 16 pixels, the size asked for here.
        ASSERT_TRUE(face.open(font, 0, 16)) << font;
    }

    void TearDown() override
    {
        // The program goes first, as it was started in one of these places; the mounts go before
        // rm -rf walks the directory.
        program.reset();
        removeSnapshotMounts(places);
        if (!dir.empty())
            std::system(("rm -rf '" + dir + "'").c_str());
    }

    // Polls the screen until the notice shows exactly as the face sets it.
    bool waitForNotice(const NoticeMask& mask, std::vector<unsigned char>* shot)
    {
        // Each poll overwrites *shot: on success it holds the matching screen, after a timeout the
        // last one tried.
        return waitUntil(kSnapshotSeconds, [&] {
            int width = 0, height = 0;
            *shot = screen.screenshot(&width, &height);
            return offNotice(*shot, mask) == 0;
        });
    }

    bool waitForNoticeGone(const NoticeMask& mask)
    {
        // Waits for no white of the notice at all. A mere offNotice() above 0 would not do, as one
        // wrong pixel is enough for that while the notice still shows.
        return waitUntil(30.0, [&] {
            int width = 0, height = 0;
            return whiteOfNotice(screen.screenshot(&width, &height), mask) == 0;
        });
    }

    // P again while a notice shows: the snapshot is a frame shown, notice
    // and all, but holds nothing of the notice. Tried a few times, should a
    // loaded machine let a notice's seconds pass before the next frame.
    void expectSnapshotWithoutNotice(Window window, const std::string& where, int* number)
    {
        const int width = screen.width(), height = screen.height();
        for (int attempt = 0; attempt < 4; ++attempt) {
            // On entry *number is the snapshot whose notice is showing. Starting from 1, the mask
            // is for the notice of number 1, then P saves number 2, so the mask must be made
            // before the increment below.
            const NoticeMask shownNotice =
                face.mask("Snapshot saved: " + snapshotName(width, height, *number), width, height);
            ScreenShooter shooter(1);
            // One picture is in before P goes out, so the saved frame cannot come and go before
            // the shooter has started.
            ASSERT_TRUE(waitUntil(10.0, [&] { return shooter.taken() > 0; })) << "no screenshot";
            screen.key(window, "p");
            const std::string path = where + "/" + snapshotName(width, height, ++*number);
            const bool saved = waitUntil(kSnapshotSeconds, [&] { return fileExists(path); });
            // The frame may reach the screen only after its file exists, so five more pictures are
            // taken. A timeout here is no failure by itself; it just leaves fewer shots to search.
            const int takenWhenSaved = shooter.taken();
            waitUntil(10.0, [&] { return shooter.taken() >= takenWhenSaved + 5; });
            shooter.stop();
            ASSERT_TRUE(saved) << path << "\n" << program->errorOutput();
            const PngBytes png = readPngBytes(path);
            ASSERT_EQ(png.error, "") << path;
            // Checked on every attempt, so a notice in the file fails the test even if a later
            // attempt finds its screen.
            EXPECT_EQ(whiteOfNotice(png.rgb, shownNotice), 0) << "the notice is in " << path;
            // One shot has to meet both conditions: the same pixels as the file outside the
            // notice, and the notice complete. The first alone would accept a screen without the
            // notice, the second alone any other frame under it.
            for (const std::vector<unsigned char>& shot : shooter.shots())
                if (differingOutside(png.rgb, shot, shownNotice) == 0 && offNotice(shot, shownNotice) == 0) {
                    std::printf("%s is the frame shown under \"%s\", but for the notice\n", path.c_str(),
                                ("Snapshot saved: " + snapshotName(width, height, *number - 1)).c_str());
                    return;
                }
            std::printf("attempt %d: no screen showed %s with the notice\n", attempt + 1, path.c_str());
            // Its own notice first, for the next attempt to be taken under.
            std::vector<unsigned char> shot;
            // The next attempt builds its mask from this same *number, so that notice has to be up
            // before P is sent again.
            ASSERT_TRUE(waitForNotice(face.mask("Snapshot saved: " + snapshotName(width, height, *number), width,
                                                height),
                                      &shot));
        }
        ADD_FAILURE() << "no screen showed a snapshot taken under a notice, with the notice";
    }

    std::string dir;
    SnapshotPlaces places;
    NoticeFace face;
    // Held by the fixture, so that TearDown() still ends the program when an ASSERT leaves the
    // test early.
    std::unique_ptr<Program> program;
};

TEST_F(SnapshotNoticeEndToEnd, TheWindowSaysHowTheSnapshotWentAndNoSnapshotHoldsIt)
{
    // Saving is tried with both renderers, each kind of failure with one.
    const Case cases[] = {
        {"saved, GL", Dir::Writable, "gl"},
        {"saved, CPU", Dir::Writable, "cpu"},
        {"write-protected directory, CPU", Dir::WriteProtected, "cpu"},
        {"full disk, GL", Dir::Full, "gl"},
    };
    const int width = screen.width(), height = screen.height();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // told stays empty where saving should work; that is what picks the wording of the notice
        // further down.
        std::string where = places.plain, words, told;
        if (c.dir == Dir::WriteProtected) {
            // A missing write-protected directory fails the test, whereas a missing full disk only
            // passes its case over.
            ASSERT_NE(places.protectedError, 0) << "no write-protected directory to be had here";
            where = places.locked;
            told = std::strerror(places.protectedError);
        } else if (c.dir == Dir::Full) {
            if (!places.isFull) {
                std::printf("no full disk to be had without root: case passed over\n");
                continue;
            }
            where = places.small;
            told = std::strerror(ENOSPC);
        }
        words = told.empty() ? "Snapshot saved: " + snapshotName(width, height, 1) : "Snapshot not saved: " + told;
        // Both writable cases share places.plain. Without this, the CPU run's wait for a file
        // could be met by one the GL run left.
        if (c.dir == Dir::Writable)
            std::system(("rm -f '" + where + "'/snap_*.png").c_str());
        // Five frames a second, as the other snapshot tests run.
        program = std::make_unique<Program>(std::vector<std::string>{},
                                            std::vector<std::string>{"--renderer", c.renderer, "--delay", "200000"},
                                            where);
        const Window window = screen.waitForWindow("Tamberlo", 20.0);
        ASSERT_NE(window, 0u) << program->errorOutput();
        ASSERT_TRUE(waitUntil(kFirstPictureSeconds, [&] { return isDrawn(screen, {0, 0, width, height}); }))
            << program->errorOutput();
        const NoticeMask notice = face.mask(words, width, height);
        // A mask with hardly any glyph pixels would make the comparisons with the screen prove
        // little.
        ASSERT_GT(notice.white, 300);
        int shotWidth = 0, shotHeight = 0;
        // Also shows that the picture itself has no white where the glyphs go, which the later
        // checks for a vanished notice rely on.
        EXPECT_EQ(whiteOfNotice(screen.screenshot(&shotWidth, &shotHeight), notice), 0) << "a notice before P";

        screen.key(window, "p");
        std::vector<unsigned char> shot;
        ASSERT_TRUE(waitForNotice(notice, &shot)) << "\"" << words << "\" not shown\n" << program->errorOutput();
        std::printf("%s: \"%s\" shown, %d glyph pixels as the face sets them\n", c.label, words.c_str(),
                    notice.white);
        if (c.dir == Dir::Writable) {
            // Comes back as the number of the last snapshot taken: 2 after one attempt, 3 after
            // two.
            int number = 1;
            expectSnapshotWithoutNotice(window, where, &number);
            const NoticeMask last = face.mask("Snapshot saved: " + snapshotName(width, height, number), width, height);
            // The last notice has to be seen first, or the wait for it to go could succeed before
            // it had appeared.
            ASSERT_TRUE(waitForNotice(last, &shot)) << "no notice of the last snapshot";
            EXPECT_TRUE(waitForNoticeGone(last)) << "the notice stays";
        } else {
            EXPECT_TRUE(waitForNoticeGone(notice)) << "the notice stays";
            const std::string errors = program->errorOutput();
            // Nothing was saved, so the number is still 1; stderr names the file as well as the
            // reason the notice gives.
            EXPECT_NE(errors.find("snapshot " + snapshotName(width, height, 1) + " not written: " + told),
                      std::string::npos)
                << errors;
        }
        screen.key(window, "Escape");
        int code = -1;
        ASSERT_TRUE(program->waitForExit(20.0, &code));
        // A snapshot that could not be written does not change the exit code: 0 is expected in the
        // failure cases too.
        EXPECT_EQ(code, 0) << program->errorOutput();
        // The next case looks for its window by the same title and could otherwise find this one.
        ASSERT_TRUE(screen.waitForWindowGone(window, 20.0));
    }
}

}  // namespace
