/*
 * Passes the arguments and the XScreenSaver window to startProgram.
 */
#include "app/program_start.h"

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return startProgram(std::vector<std::string>(argv + 1, argv + argc), std::getenv("XSCREENSAVER_WINDOW"));
}
