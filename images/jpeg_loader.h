#pragma once

#include "images/resource_blob.h"

struct TextureImage;

// Decode embedded JPEG resources by name and upload them as textures.
// The record must be zeroed by the caller; false leaves textureId at 0.
bool loadMaskedJpegResource(TextureImage& image, const char* pictureName, const char* maskName);
bool loadJpegResource(TextureImage& image, const char* name);

// The same, finding the bytes through the given lookup instead of among
// the program's own images.
bool loadMaskedJpeg(TextureImage& image, const char* pictureName, const char* maskName, ResourceLookup lookup);
bool loadJpeg(TextureImage& image, const char* name, ResourceLookup lookup);

// The decoding alone, no GL: the record keeps its malloc'ed pixels, which
// the caller frees. False leaves no buffer behind.
bool decodeMaskedJpeg(TextureImage& image, const char* pictureName, const char* maskName, ResourceLookup lookup);
bool decodeJpeg(TextureImage& image, const char* name, ResourceLookup lookup);
