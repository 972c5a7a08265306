#pragma once

// The word "Tamberlo", white on black, 256 x 32, in glyphs of our own.
#include <vector>

constexpr int kLogoWidth = 256;
constexpr int kLogoHeight = 32;

std::vector<unsigned char> renderLogo();
