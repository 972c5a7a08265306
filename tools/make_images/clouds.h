#pragma once

// Soft gray clouds, 1024 x 256, that tile in both directions.
#include <vector>

constexpr int kCloudsWidth = 1024;
constexpr int kCloudsHeight = 256;

std::vector<unsigned char> renderClouds();
