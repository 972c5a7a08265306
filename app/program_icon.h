#pragma once

#include <vector>

// The window's icon, cut from the embedded sprite picture as the installed
// icon is, kProgramIconSide pixels square, RGBA; made once, on first use.
// Empty when the picture cannot be decoded.
constexpr int kProgramIconSide = 64;
const std::vector<unsigned char>& programIcon();
