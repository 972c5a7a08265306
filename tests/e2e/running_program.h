#pragma once

#include "on_test_display.h"
#include "program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The real program on the test display: skipped without one; start() runs
// the program and waits for its first window.
class RunningProgram : public OnTestDisplay {
protected:
    static constexpr double kStartSeconds = 20.0;

    // The program's first window; 0, with a failure and its stderr recorded,
    // when none shows up in time.
    Window start(const std::vector<std::string>& environment = {}, const std::vector<std::string>& arguments = {});

    std::unique_ptr<Program> program;
};
