#pragma once

#include <gtest/gtest.h>

struct OffscreenGL;

// A real GL context (Mesa, offscreen) current for each test of the fixture.
class GLTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 192;

    void SetUp() override;
    void TearDown() override;

    OffscreenGL* gl = nullptr;
};
