// scripts/run.sh, called from a directory of the user's, builds the program
// and its render tool in the checkout and starts it where it was called: the
// snapshot that P asks for lands in the user's directory, none in the
// checkout.
#include "program.h"
#include "running_program.h"
#include "waiting.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> snapshotsIn(const std::string& directory)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.rfind("snap_", 0) == 0)
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

using RunScript = RunningProgram;

TEST_F(RunScript, StartsTheProgramInTheCallersDirectory)
{
    const std::string checkout = TAMBERLO_SOURCE_DIR;
    const std::vector<std::string> before = snapshotsIn(checkout);
    // Program runs whatever TAMBERLO_BINARY names, in a fresh directory.
    const std::string binary = tamberloBinary();
    setenv("TAMBERLO_BINARY", (checkout + "/scripts/run.sh").c_str(), 1);
    // The first call builds the program; two jobs leave the other tests room.
    program = std::make_unique<Program>(std::vector<std::string>{"CMAKE_BUILD_PARALLEL_LEVEL=2"});
    setenv("TAMBERLO_BINARY", binary.c_str(), 1);
    const Window window = screen.waitForWindow("Tamberlo", 600.0);
    ASSERT_NE(window, 0u) << program->errorOutput();

    screen.key(window, "p");
    EXPECT_TRUE(waitUntil(20.0, [&] { return snapshotsIn(program->directory()).size() == 1; }))
        << "no snapshot in the directory run.sh was called from\n" << program->errorOutput();
    screen.key(window, "Escape");
    int code = -1;
    ASSERT_TRUE(program->waitForExit(20.0, &code));
    EXPECT_EQ(code, 0) << program->errorOutput();
    EXPECT_EQ(snapshotsIn(checkout), before) << "a snapshot landed in the checkout";

    // The render tool is built beside it, where the README says.
    const std::string tool = checkout + "/build-run/tools/tamberlo-render";
    EXPECT_EQ(std::system(("'" + tool + "' --version | grep -q '^tamberlo-render '").c_str()), 0) << tool;
}

}  // namespace
