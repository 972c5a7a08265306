#pragma once

struct SpriteTile;

// How far from a tile's centre its picture shows: the largest distance of a
// texel with any alpha, in half sides of the tile (0 for a clear tile).
// alpha is the picture's level 0, width x height, rows top first.
double tileReach(const unsigned char* alpha, int width, int height, const SpriteTile& tile);

// Beyond this distance from a sprite's centre (in half sides) no texel that
// its filtering reads has any alpha, drawn at texelsPerPixel (0 or less: not
// in front of the eye, and 2, past the corners). halfSideTexels: half the
// tile's side in level-0 texels.
double spriteReach(double texelsPerPixel, double halfSideTexels, double tileReach);

// Texels of the picture per screen pixel for a quad parallel to the screen,
// `distance` in front of the eye, with half side `halfSide` (units) showing
// halfSideTexels each way, in a view viewHeight pixels tall seen 90 degrees
// tall. 0 when it is not in front of the eye.
double texelsPerPixel(double distance, double halfSide, double halfSideTexels, int viewHeight);
