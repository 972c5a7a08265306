// Stands in for the image loaders until they land: every texture stays 0.
#include "images/jpeg_loader.h"

bool loadMaskedJpegResource(TextureImage&, const char*, const char*)
{
    return false;
}

bool loadJpegResource(TextureImage&, const char*)
{
    return false;
}
