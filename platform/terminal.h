#pragma once

#include <cstdio>

// Whether the stream goes to a terminal (a console on Windows) someone
// watches, rather than to a file or a pipe.
bool platformIsTerminal(std::FILE* stream);
