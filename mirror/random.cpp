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
