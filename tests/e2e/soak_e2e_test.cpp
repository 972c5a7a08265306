#include "frame_watch.h"
#include "process_stats.h"
#include "running_program.h"
#include "waiting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kToggles = 100;
constexpr int kHalfway = 50;  // full screen; the next one framed

// AddressSanitizer holds freed memory back in its quarantine on purpose, so
// under it resident memory tells nothing; its leak check at exit does.
bool runsUnderAddressSanitizer(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libasan") != std::string::npos)
            return true;
    }
    return false;
}

// The memory of one pass once its window is up and has drawn a few frames.
long settledResidentKib(pid_t pid, Window window)
{
    if (!waitForFrames(window, 5, 20.0))
        return -1;
    return residentKib(pid);
}

using Soak = RunningProgram;

TEST_F(Soak, AHundredFullScreenTogglesKeepMemoryFlatAndEndWithoutLeaks)
{
    Window window = start();
    ASSERT_NE(window, 0u);

    // Framed after odd toggles, full screen after even ones; each reading is
    // compared with one of the same mode.
    long resident[kToggles + 1] = {};
    for (int toggle = 1; toggle <= kToggles; ++toggle) {
        const Window next = screen.toggleFullScreen(window, 30.0);
        ASSERT_NE(next, 0u) << "no window after toggle " << toggle << "\n" << program->errorOutput();
        window = next;
        if (toggle <= 2 || toggle == kHalfway || toggle == kHalfway + 1 || toggle >= kToggles - 1)
            resident[toggle] = settledResidentKib(program->pid(), window);
    }
    const bool sanitized = runsUnderAddressSanitizer(program->pid());
    std::printf("resident KiB after toggles 1, 2: %ld, %ld; %d, %d: %ld, %ld; %d, %d: %ld, %ld%s\n", resident[1],
                resident[2], kHalfway, kHalfway + 1, resident[kHalfway], resident[kHalfway + 1], kToggles - 1,
                kToggles, resident[kToggles - 1], resident[kToggles], sanitized ? " (under AddressSanitizer)" : "");
    if (!sanitized) {
        // The C library's heap and the driver's caches settle over the first
        // twenty or so passes, some 10 MiB above the first; from there on
        // resident memory stays put to the page. A pass holds a 4 MiB picture
        // buffer while it decodes and a GL context with frame buffers of
        // about 4 MiB each; leaking any of them would add hundreds of MiB.
        EXPECT_LT(resident[kToggles - 1] - resident[1], 16 * 1024) << "framed: far above the first";
        EXPECT_LT(resident[kToggles] - resident[2], 16 * 1024) << "full screen: far above the first";
        // Flat once settled: a steady loss of 40 KiB a toggle shows here.
        EXPECT_LT(resident[kToggles - 1] - resident[kHalfway + 1], 2 * 1024) << "framed: grows with the toggles";
        EXPECT_LT(resident[kToggles] - resident[kHalfway], 2 * 1024) << "full screen: grows with the toggles";
    }

    screen.key(window, "Escape");
    int code = -1;
    ASSERT_TRUE(program->waitForExit(60.0, &code)) << "Esc did not end the run";
    const std::string errors = program->errorOutput();
    EXPECT_EQ(code, 0) << errors;
    EXPECT_EQ(errors.find("LeakSanitizer"), std::string::npos) << errors;
}

}  // namespace
