/*
 * Starts the program and waits for its window; a timeout adds a non-fatal failure, so callers must
 * check for 0.
 */
#include "running_program.h"

Window RunningProgram::start(const std::vector<std::string>& environment, const std::vector<std::string>& arguments)
{
    program = std::make_unique<Program>(environment, arguments);
    const Window window = screen.waitForWindow("Tamberlo", kStartSeconds);
    if (window == 0)
        ADD_FAILURE() << "no window within " << kStartSeconds << " s\n" << program->errorOutput();
    return window;
}
