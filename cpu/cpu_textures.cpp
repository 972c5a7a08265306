#include "cpu/cpu_textures.h"

#include "images/jpeg_loader.h"
#include "images/texture_image.h"
#include "resources/resources.h"

#include <cstdio>
#include <cstdlib>

static bool chain(TextureImage& image, bool decoded, const char* name, MipTexture& out)
{
    if (!decoded) {
        std::fprintf(stderr, "tamberlo: cannot decode the picture %s for the CPU renderer\n", name);
        return false;
    }
    const bool ok = buildMipChain(image.pixels, image.width, image.height, image.bitsPerPixel, out);
    std::free(image.pixels);
    image.pixels = nullptr;
    return ok;
}

bool loadCpuTextures(CpuTextures& textures)
{
    TextureImage picture{}, clouds{}, logo{};
    return chain(picture, decodeMaskedJpeg(picture, "ZEL_LG_RGB", "ZEL_LG_MASK", findResource), "ZEL_LG_RGB",
                 textures.picture) &&
           chain(clouds, decodeJpeg(clouds, "CLOUDS_MASK", findResource), "CLOUDS_MASK", textures.clouds) &&
           chain(logo, decodeJpeg(logo, "LOGO_MASK", findResource), "LOGO_MASK", textures.logo);
}
