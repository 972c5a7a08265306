/*
 * Skips a test when DISPLAY is unset and fails it when the display does not open.
 */
#include "on_test_display.h"

#include <cstdlib>

void OnTestDisplay::SetUp()
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display; scripts/test.sh provides one";
    ASSERT_TRUE(screen.isOpen()) << "cannot open the X display";
}
