// The desktop program's window carries the program's icon, as xprop reads
// it: the ornament the installed icon is cut from, in every window of a run.
#include "running_program.h"

#include "app/program_icon.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// _NET_WM_ICON as xprop prints it in decimal: width, height, then ARGB words.
std::vector<unsigned long> iconProperty(Window window)
{
    const std::string command =
        "xprop -id " + std::to_string(window) + " -notype -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON";
    std::vector<unsigned long> words;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr)
        return words;
    std::string text;
    char buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, out)) > 0)
        text.append(buffer, count);
    pclose(out);
    const size_t equals = text.find(" = ");
    if (equals == std::string::npos)
        return words;
    std::istringstream values(text.substr(equals + 3));
    std::string value;
    while (std::getline(values, value, ','))
        words.push_back(std::stoul(value));
    return words;
}

void expectTheProgramsIcon(Window window)
{
    const std::vector<unsigned long> words = iconProperty(window);
    ASSERT_GE(words.size(), 2u) << "no _NET_WM_ICON on the window";
    ASSERT_EQ(words[0], static_cast<unsigned long>(kProgramIconSide));
    ASSERT_EQ(words[1], static_cast<unsigned long>(kProgramIconSide));
    ASSERT_EQ(words.size(), 2u + kProgramIconSide * kProgramIconSide);
    const auto at = [&](int x, int y) { return words[2 + y * kProgramIconSide + x]; };
    // The ornament is round: clear in the corners, opaque in the middle.
    EXPECT_EQ(at(0, 0) >> 24, 0u);
    EXPECT_EQ(at(kProgramIconSide - 1, kProgramIconSide - 1) >> 24, 0u);
    EXPECT_EQ(at(kProgramIconSide / 2, kProgramIconSide / 2) >> 24, 255u);
    // Pixel for pixel the cut of the embedded picture, channels in place.
    const std::vector<unsigned char>& icon = programIcon();
    ASSERT_EQ(icon.size(), 4u * kProgramIconSide * kProgramIconSide);
    int differing = 0;
    for (int i = 0; i < kProgramIconSide * kProgramIconSide; ++i) {
        const unsigned char* p = &icon[i * 4];
        const unsigned long argb = static_cast<unsigned long>(p[3]) << 24 | static_cast<unsigned long>(p[0]) << 16 |
                                   static_cast<unsigned long>(p[1]) << 8 | p[2];
        differing += words[2 + i] == argb ? 0 : 1;
    }
    EXPECT_EQ(differing, 0) << "pixels unlike the program's icon";
}

using WindowIcon = RunningProgram;

TEST_F(WindowIcon, EveryWindowOfTheRunCarriesTheProgramsIcon)
{
    const Window first = start();
    ASSERT_NE(first, 0u);
    expectTheProgramsIcon(first);
    const Window framed = screen.toggleFullScreen(first, kStartSeconds);
    ASSERT_NE(framed, 0u) << program->errorOutput();
    expectTheProgramsIcon(framed);
    screen.key(framed, "Escape");
    int code = -1;
    ASSERT_TRUE(program->waitForExit(20.0, &code));
    EXPECT_EQ(code, 0) << program->errorOutput();
}

}  // namespace
