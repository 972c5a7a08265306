#include "running_program.h"

#include <cstdlib>

void RunningProgram::SetUp()
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display; scripts/test.sh provides one";
    ASSERT_TRUE(screen.isOpen()) << "cannot open the X display";
}

Window RunningProgram::start(const std::vector<std::string>& environment)
{
    program = std::make_unique<Program>(environment);
    const Window window = screen.waitForWindow("Tamberlo", kStartSeconds);
    if (window == 0)
        ADD_FAILURE() << "no window within " << kStartSeconds << " s\n" << program->errorOutput();
    return window;
}
