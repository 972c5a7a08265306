#pragma once

#include <string>
#include <vector>

// The program from its arguments (UTF-8, the program's name left out) to
// its exit status, whichever system's entry point calls it. saverWindow is
// what XSCREENSAVER_WINDOW holds, null where unset or unknown.
int startProgram(const std::vector<std::string>& arguments, const char* saverWindow);
