#pragma once

#include "x11_screen.h"

// Whether two areas of a screen show one run or two. Two instances of one
// run show the same picture shifted in time by the difference of their
// starts. So the two areas are shot together, again and again for `seconds`,
// and each shot of the second is compared with the shot of the first taken
// that shift later, for every shift up to two seconds: one run twice has a
// shift at which every pair is alike. Pictures are compared as 8 x 8-pixel
// block means of their luminance, which a frame's motion hardly changes:
// played offscreen over 51 seeds, the same run one frame apart never
// differed in more than 0.2 % of the blocks, while two runs differed in at
// least 1.7 % of them at some moment of 2.5 seconds.
//
// The share of blocks that differ, at the shift that makes the two most
// alike, in the pair of shots that differ most; -1 when a screenshot failed.
// The areas must be of one size.
double leastRunDifference(X11Screen& screen, const WindowGeometry& first, const WindowGeometry& second,
                          double seconds);

// Above it, two runs. One run twice was seen on screen at up to 0.7 %
// (frames shown a little apart), two runs here at 27 % and more.
constexpr double kTwoRunsDifference = 0.01;
