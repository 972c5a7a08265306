#include "process_stats.h"
#include "program.h"
#include "waiting.h"
#include "x11_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kToggles = 100;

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

// The memory of one pass once its window is up and drawing.
long settledResidentKib(pid_t pid)
{
    pauseFor(1.5);
    return residentKib(pid);
}

TEST(Soak, AHundredFullScreenTogglesKeepMemoryFlatAndEndWithoutLeaks)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display; scripts/test.sh provides one";
    X11Screen screen;
    ASSERT_TRUE(screen.isOpen());
    Program program;
    Window window = screen.waitForWindow("Tamberlo", 20.0);
    ASSERT_NE(window, 0u) << program.errorOutput();

    // Framed after odd toggles, full screen after even ones: each end is
    // compared with the same mode at the start.
    long resident[kToggles + 1] = {};
    for (int toggle = 1; toggle <= kToggles; ++toggle) {
        screen.key(window, "F1");
        const Window next = screen.waitForWindow("Tamberlo", 30.0, window);
        ASSERT_NE(next, 0u) << "no window after toggle " << toggle << "\n" << program.errorOutput();
        window = next;
        if (toggle <= 2 || toggle >= kToggles - 1)
            resident[toggle] = settledResidentKib(program.pid());
    }
    const bool sanitized = runsUnderAddressSanitizer(program.pid());
    std::printf("resident KiB after toggles 1, 2: %ld, %ld; after %d, %d: %ld, %ld%s\n", resident[1], resident[2],
                kToggles - 1, kToggles, resident[kToggles - 1], resident[kToggles],
                sanitized ? " (under AddressSanitizer)" : "");
    if (!sanitized) {
        // One pass holds a 4 MiB picture buffer while it decodes, a GL
        // context with its frame buffers (about 4 MiB each at this size) and
        // textures; leaking any of them on every toggle would add hundreds of
        // MiB over the 98 toggles between the two readings. 8 MiB (some 80
        // KiB a toggle) leaves room for what the allocator and the driver
        // keep back once, and catches any steady loss larger than that.
        EXPECT_LT(resident[kToggles - 1] - resident[1], 8 * 1024) << "framed: grows with the toggles";
        EXPECT_LT(resident[kToggles] - resident[2], 8 * 1024) << "full screen: grows with the toggles";
    }

    screen.key(window, "Escape");
    int code = -1;
    ASSERT_TRUE(program.waitForExit(60.0, &code)) << "Esc did not end the run";
    const std::string errors = program.errorOutput();
    EXPECT_EQ(code, 0) << errors;
    EXPECT_EQ(errors.find("LeakSanitizer"), std::string::npos) << errors;
}

}  // namespace
