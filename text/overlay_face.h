#pragma once

// The overlay's face, as both renderers ask the window system for it.
constexpr const char* kOverlayFaceName = "Comic Sans MS";
constexpr int kOverlayPointSize = 12;
constexpr int kOverlayWeight = 400;

// The font's pixel height for a point size at a screen's vertical DPI,
// rounded as Windows' MulDiv rounds.
int fontPixelHeight(int pointSize, int dpi);

// The Unicode character that a Windows-1252 code stands for; 0 for the five
// codes that stand for none.
unsigned windows1252ToUnicode(unsigned char code);
