#pragma once

#include "wine_test.h"

#include <string>

// Measures on screen grabs of the screen saver.

// The share of the pixels in a ring about the centre (from 15 % to 90 % of
// the half-height) that keep their colour, each channel within 32, when
// the picture is turned by degrees about its centre.
double shareKeptUnderTurn(const Pixels& picture, double degrees);

// Pixels of exactly white and exactly black, the frame-rate readout's text
// and its shadow, in the bottom-left corner where the readout stands.
int readoutWhitePixels(const Pixels& picture);
int readoutBlackPixels(const Pixels& picture);

// The share of the pixels of the screen that are not black.
double drawnShare(const Pixels& picture);
// The share of the pixels that have the picture's most common colour: near
// 1 for a window that is only cleared or filled.
double commonestColourShare(const Pixels& picture);

// The grab as a PNG in $TAMBERLO_SHOTS (nothing when that is unset), for a
// person to look at.
void keepShot(const Pixels& picture, const std::string& name);
