#pragma once

struct TextureImage;

// Decode embedded JPEG resources by name and upload them as textures.
// The record must be zeroed by the caller; false leaves textureId at 0.
bool loadMaskedJpegResource(TextureImage& image, const char* pictureName, const char* maskName);
bool loadJpegResource(TextureImage& image, const char* name);
