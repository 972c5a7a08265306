#pragma once

#include "x11_screen.h"

#include <gtest/gtest.h>

// A test on the test display: skipped without one, failed when it cannot be
// opened. Fixtures that add their own SetUp call this one first and return
// if it skipped or failed.
class OnTestDisplay : public ::testing::Test {
protected:
    void SetUp() override;

    X11Screen screen;
};

template <typename Param>
class OnTestDisplayWithParam : public OnTestDisplay, public ::testing::WithParamInterface<Param> {};
