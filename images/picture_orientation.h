#pragma once

#include "images/picture.h"

// EXIF's orientation values: how the stored rows lie in the upright view.
// 1 is upright already; 2 to 8 are the mirrors and quarter turns.
constexpr int kUprightOrientation = 1;

// Turns and mirrors the picture so that it stands as the camera saw it.
// Values outside 1 to 8 leave it as stored.
void orientPicture(Picture& picture, int orientation);
