// One full-screen run at a time: Windows may start the saver again while
// it runs (the idle timer, "Preview" pressed twice), and a second one would
// only cover the first.
#include "platform/win32/win32_shared.h"

#include "platform/screen_saver.h"

bool platformClaimScreenSaver()
{
    // Local\: one per logged-on session, as the screen saver is. Never
    // closed: the system releases it when the process ends, however it ends.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, L"Local\\Tamberlo screen saver");
    if (mutex == nullptr)
        return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;
}
