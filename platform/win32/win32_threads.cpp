// Naming threads, the processors, and the thread for work that may wait.
#include "platform/background_thread.h"
#include "platform/threads.h"
#include "platform/win32/win32_shared.h"

#include <bit>
#include <thread>

void platformNameThread(const char* name)
{
    // SetThreadDescription came with Windows 10 1607; older systems keep
    // their threads unnamed.
    using SetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto setDescription = reinterpret_cast<SetThreadDescriptionFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (setDescription != nullptr)
        setDescription(GetCurrentThread(), win32Wide(name).c_str());
}

int platformUsableProcessors()
{
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return std::popcount(static_cast<unsigned long long>(process));
    return static_cast<int>(std::thread::hardware_concurrency());
}

std::thread startBackgroundThread(std::function<void()> body)
{
    return std::thread([body = std::move(body)] {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
        body();
    });
}
