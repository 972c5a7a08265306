#pragma once

#include <string>

// The file fontconfig picks for a font name pattern, with the configuration
// in force; empty when it picks none. A configuration of its own each time:
// the library's global one would outlive the test and count as a leak.
std::string fontconfigChoice(const char* name);
