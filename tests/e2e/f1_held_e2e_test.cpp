#include "client_record.h"
#include "frame_watch.h"
#include "running_program.h"
#include "waiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

class F1HeldEndToEnd : public RunningProgram {};

// F1 held for two and a half seconds: the server repeats it about 25 times a
// second after its delay, and each key-down that reaches the program, however
// many pile up while a window is being made, gives one re-creation of its
// own in the other mode.
TEST_F(F1HeldEndToEnd, EveryDeliveredKeyDownGivesItsOwnReCreationInTheOtherMode)
{
    const Window first = start();
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(waitForFrames(first, 3, 20.0)) << "no frames drawn";
    ClientRecord record(first);
    ASSERT_TRUE(record.isRecording()) << "the X server does not record";
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + std::to_string(first) + " keydown F1").c_str()), 0);
    const auto release = Clock::now() + std::chrono::milliseconds(2500);
    while (Clock::now() < release) {
        record.poll();
        pauseFor(0.02);
    }
    ASSERT_EQ(std::system("xdotool keyup F1"), 0);

    // The re-creations still owed are worked off after the release; done
    // when no window has come for a while.
    size_t seen = 0;
    auto quietSince = Clock::now();
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    while (Clock::now() - quietSince < std::chrono::seconds(3) && Clock::now() < deadline) {
        record.poll();
        if (record.mapped().size() != seen) {
            seen = record.mapped().size();
            quietSince = Clock::now();
        }
        pauseFor(0.05);
    }
    const int keyDowns = record.keyPresses("F1");
    std::string modes;
    for (const ClientRecord::Mapped& m : record.mapped())
        modes += m.width == screen.width() && m.height == screen.height() ? "F" : "w";
    std::printf("F1 key-downs delivered: %d; windows made after them: %zu, modes (F full screen, w framed): %s\n",
                keyDowns, record.mapped().size(), modes.c_str());
    EXPECT_GE(keyDowns, 10) << "the held key was not repeated";
    EXPECT_EQ(static_cast<int>(record.mapped().size()), keyDowns);
    // The first window is full screen: framed, full screen, framed, ...
    for (size_t i = 0; i < record.mapped().size(); ++i) {
        const ClientRecord::Mapped& m = record.mapped()[i];
        if (i % 2 == 0) {
            EXPECT_EQ(m.width, screen.width() - 8) << "window " << i + 1 << " should be framed";
            EXPECT_EQ(m.height, screen.height() - 64) << "window " << i + 1;
        } else {
            EXPECT_EQ(m.width, screen.width()) << "window " << i + 1 << " should be full screen";
            EXPECT_EQ(m.height, screen.height()) << "window " << i + 1;
        }
    }

    const Window last = screen.waitForWindow("Tamberlo", 10.0);
    ASSERT_NE(last, 0u);
    screen.key(last, "Escape");
    int code = -1;
    ASSERT_TRUE(program->waitForExit(20.0, &code)) << "Esc did not end the run";
    EXPECT_EQ(code, 0) << program->errorOutput();
}

}  // namespace
