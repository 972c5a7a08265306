#include "platform/terminal.h"

#include <unistd.h>

bool platformIsTerminal(std::FILE* stream)
{
    return isatty(fileno(stream)) == 1;
}
