#include "platform/terminal.h"
#include "platform/win32/win32_shared.h"

#include <fcntl.h>
#include <io.h>

bool platformIsTerminal(std::FILE* stream)
{
    // A console, not a file or a pipe (which _isatty also takes for the
    // character device NUL).
    const intptr_t osHandle = _get_osfhandle(_fileno(stream));
    DWORD mode = 0;
    return osHandle != -1 && GetConsoleMode(reinterpret_cast<HANDLE>(osHandle), &mode) != FALSE;
}

void platformMakeBinary(std::FILE* stream)
{
    _setmode(_fileno(stream), _O_BINARY);
}
