#include "mirror/random.h"

#include <cstdint>

// The C standard's sample linear-congruential generator.
static std::uint32_t randomState = 1;

void seedRandom(unsigned seed)
{
    randomState = seed;
}

int nextRandom()
{
    randomState = randomState * 1103515245u + 12345u;
    return static_cast<int>((randomState / 65536u) % 32768u);
}

double frand()
{
    // The single-precision constant just below 1/32767, multiplied in double.
    return nextRandom() * static_cast<double>(3.0518509447574615e-05f);
}

static std::time_t systemCalendar()
{
    return std::time(nullptr);
}

static std::time_t (*calendarSource)() = systemCalendar;

void setCalendarSource(std::time_t (*source)())
{
    calendarSource = source != nullptr ? source : systemCalendar;
}

std::time_t calendarTime()
{
    return calendarSource();
}

static unsigned long runMark = 0;

void setRunMark(unsigned long mark)
{
    runMark = mark;
}

unsigned seedOfRun()
{
    const std::time_t calendar = calendarTime();
    if (runMark == 0)
        return static_cast<unsigned>(calendar % 256);
    // The calendar scattered over the seeds, and the mark added times an odd
    // number: for one calendar second, marks below 2^31 give seeds all
    // different. Bit 31 is left out: the generator's draws never see it.
    std::uint64_t scattered = static_cast<std::uint64_t>(calendar) * 0x9E3779B97F4A7C15u;
    scattered ^= scattered >> 29;
    const std::uint64_t seed = scattered + static_cast<std::uint64_t>(runMark) * 0x2545F491u;
    return static_cast<unsigned>(seed & 0x7FFFFFFFu);
}
