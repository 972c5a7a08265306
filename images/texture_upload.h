#pragma once

struct TextureImage;

// Turns the record into a mipmapped, repeating texture bound to
// GL_TEXTURE_2D and frees its pixels. Needs a current GL context.
bool uploadTexture(TextureImage& image);
