#pragma once

// The sprite picture and its mask: seven rosettes on black, four small
// ones in the 256-pixel cells of the upper-left quarter and a large one in
// each other quarter.
#include <vector>

struct Canvas;
using Design = void (*)(Canvas&);

constexpr int kSheetSide = 1024;

// The seven designs, small ones first, in cell order.
const Design* rosetteDesigns();

// rgb gets side*side*3 bytes, mask side*side bytes, rows top first.
void renderOrnaments(std::vector<unsigned char>& rgb, std::vector<unsigned char>& mask);
