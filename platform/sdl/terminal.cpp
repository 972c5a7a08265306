#include "platform/terminal.h"

#include <unistd.h>

bool platformIsTerminal(std::FILE* stream)
{
    return isatty(fileno(stream)) == 1;
}

void platformMakeBinary(std::FILE* /*stream*/)
{
    // POSIX streams are bytes already.
}
