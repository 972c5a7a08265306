#pragma once

#include <cstdio>

// Whether the stream goes to a terminal (a console on Windows) someone
// watches, rather than to a file or a pipe.
bool platformIsTerminal(std::FILE* stream);

// Bytes written to the stream go out as they are: Windows' C library would
// otherwise turn each 10 of a standard stream into 13 10.
void platformMakeBinary(std::FILE* stream);
