// The entry point of tamberlo.exe, a GUI program (no console of its own):
// the wide command line as UTF-8 arguments (platformArguments), and
// standard streams that lead somewhere.
#include "app/program_start.h"
#include "platform/files.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <thread>

static bool isUsable(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Lines written to stderr, handed to the debugger (DebugView, or a
// debugger's output window) one by one.
static void forwardToDebugger(HANDLE pipe)
{
    std::string line;
    char buffer[512];
    DWORD length = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &length, nullptr) && length > 0) {
        for (DWORD i = 0; i < length; ++i) {
            line += buffer[i];
            if (buffer[i] == '\n') {
                OutputDebugStringA(line.c_str());
                line.clear();
            }
        }
    }
}

// A stream the parent gave (a file, a pipe) stays. Started from a console,
// what has none goes to that console. Started from Explorer, stderr goes to
// OutputDebugString; the user sees message boxes only, as the program shows
// its failures in them.
static void connectStandardStreams()
{
    const bool hasOut = isUsable(STD_OUTPUT_HANDLE), hasErr = isUsable(STD_ERROR_HANDLE);
    if (hasOut && hasErr)
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!hasOut)
            std::freopen("CONOUT$", "w", stdout);
        if (!hasErr)
            std::freopen("CONOUT$", "w", stderr);
        return;
    }
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (hasErr || !CreatePipe(&readEnd, &writeEnd, nullptr, 0))
        return;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_TEXT | _O_WRONLY);
    if (fd < 0 || _dup2(fd, _fileno(stderr)) != 0)
        return;
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    std::thread(forwardToDebugger, readEnd).detach();
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    connectStandardStreams();
    const int code = startProgram(platformArguments(0, nullptr), nullptr);
    std::fflush(nullptr);
    return code;
}
