// The seed a run starts from: the calendar's alone, as designed, or mixed
// with a mark of the instance's own so that instances started in the same
// second draw different runs.
#include "mirror/random.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <vector>

namespace {

std::time_t calendarNow = 0;
std::time_t chosenCalendar() { return calendarNow; }

class RunSeed : public ::testing::Test {
protected:
    void SetUp() override { setCalendarSource(chosenCalendar); }
    void TearDown() override
    {
        setRunMark(0);
        setCalendarSource(nullptr);
    }

    // The first draws of the run that starts at that calendar time.
    static std::vector<int> drawsAt(std::time_t calendar, unsigned long mark)
    {
        calendarNow = calendar;
        setRunMark(mark);
        seedRandom(seedOfRun());
        std::vector<int> draws;
        for (int i = 0; i < 12; ++i)
            draws.push_back(nextRandom());
        return draws;
    }
};

TEST_F(RunSeed, WithoutAMarkIsTheCalendarModulo256)
{
    for (const std::time_t calendar : {std::time_t{0}, std::time_t{42}, std::time_t{1797566400}}) {
        calendarNow = calendar;
        EXPECT_EQ(seedOfRun(), static_cast<unsigned>(calendar % 256));
        setRunMark(0x800008);
        setRunMark(0);
        EXPECT_EQ(seedOfRun(), static_cast<unsigned>(calendar % 256)) << "a mark taken back still counts";
    }
}

// Window ids as XScreenSaver and xsecurelock hand them out, one per monitor.
TEST_F(RunSeed, MarksStartedInTheSameSecondDrawDifferentRuns)
{
    const std::vector<unsigned long> windows = {0x800008, 0x80000a, 0x80000c, 0x200001, 0x200002, 0x1e00003};
    for (const std::time_t calendar : {std::time_t{1797566400}, std::time_t{1797566401}}) {
        std::set<std::vector<int>> runs;
        std::set<unsigned> seeds;
        for (const unsigned long window : windows) {
            runs.insert(drawsAt(calendar, window));
            seeds.insert(seedOfRun());
            EXPECT_LT(seedOfRun(), 0x80000000u);
        }
        EXPECT_EQ(seeds.size(), windows.size());
        EXPECT_EQ(runs.size(), windows.size()) << "two windows draw the same run";
    }
}

TEST_F(RunSeed, TheSameMarkInTheSameSecondIsTheSameRunAndTheNextSecondAnother)
{
    EXPECT_EQ(drawsAt(1797566400, 0x800008), drawsAt(1797566400, 0x800008));
    EXPECT_NE(drawsAt(1797566400, 0x800008), drawsAt(1797566401, 0x800008));
    // 256 seconds apart the designed seed comes round again; a marked one does not.
    EXPECT_EQ(drawsAt(1797566400, 0), drawsAt(1797566400 + 256, 0));
    EXPECT_NE(drawsAt(1797566400, 0x800008), drawsAt(1797566400 + 256, 0x800008));
}

}  // namespace
