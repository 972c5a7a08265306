// The high-resolution counter and sleeping.
#include "platform/win32/win32_shared.h"

std::int64_t platformCounter()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

std::int64_t platformCounterFrequency()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

void platformSleep(int milliseconds)
{
    // At 1 ms only while the run holds timeBeginPeriod(1) (platformStartVideo).
    Sleep(static_cast<DWORD>(milliseconds > 0 ? milliseconds : 0));
}
