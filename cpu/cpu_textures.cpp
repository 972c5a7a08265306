#include "cpu/cpu_textures.h"

#include "images/jpeg_loader.h"
#include "images/texture_image.h"
#include "resources/resources.h"
#include "scene/sprite.h"

#include <algorithm>
#include <cmath>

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

// One pass over each tile and the texels round it that its reads may take:
// a texel with alpha counts for the reach of every level whose footprint
// reaches it, one with less than full alpha bounds every level's core.
// Distances are compared squared, the root taken once at the end: the
// pass meets over a million texels at start-up.
static void measureTileReach(CpuTextures& textures)
{
    const MipLevel& l = textures.picture.levels[0];
    const std::uint32_t* words = reinterpret_cast<const std::uint32_t*>(l.texels);
    const int margin = static_cast<int>(readFootprint(kNbrReachLevels - 1));
    for (int t = 0; t < kNbrPictureTiles; ++t) {
        const SpriteTile cell = spriteTile(t);
        const int x0 = static_cast<int>(cell.texU * l.width), y0 = static_cast<int>(cell.texV * l.height);
        const int side = static_cast<int>(cell.side * l.width);
        const double cx = x0 + side / 2.0, cy = y0 + side / 2.0;
        double farthest[kNbrReachLevels] = {};  // squared
        // Beyond the texels looked at, nothing is known.
        double clearest = (side / 2.0 + margin) * (side / 2.0 + margin);
        for (int y = y0 - margin; y < y0 + side + margin; ++y)
            for (int x = x0 - margin; x < x0 + side + margin; ++x) {
                const std::uint32_t alpha = words[(y & (l.height - 1)) * l.width + (x & (l.width - 1))] >> 24;
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = dx * dx + dy * dy;
                if (alpha < 255)
                    clearest = std::min(clearest, d);
                if (alpha == 0)
                    continue;
                const int outside = std::max({x0 - x, x - (x0 + side - 1), y0 - y, y - (y0 + side - 1), 0});
                for (int level = 0; level < kNbrReachLevels; ++level)
                    if (static_cast<float>(outside) <= readFootprint(level))
                        farthest[level] = std::max(farthest[level], d);
            }
        // A texel less for the fixed-point steps that place the reads.
        for (int level = 0; level < kNbrReachLevels; ++level) {
            textures.tileReach.reach[t][level] = static_cast<float>(std::sqrt(farthest[level]));
            textures.tileReach.core[t][level] =
                std::max(0.0f, static_cast<float>(std::sqrt(clearest)) - readFootprint(level) - 1.0f);
        }
    }
}

bool loadCpuTextures(CpuTextures& textures)
{
    TextureImage picture{}, clouds{}, logo{};
    const bool ok = chain(picture, decodeMaskedJpeg(picture, "ZEL_LG_RGB", "ZEL_LG_MASK", findResource), "ZEL_LG_RGB",
                 textures.picture) &&
           chain(clouds, decodeJpeg(clouds, "CLOUDS_MASK", findResource), "CLOUDS_MASK", textures.clouds) &&
           chain(logo, decodeJpeg(logo, "LOGO_MASK", findResource), "LOGO_MASK", textures.logo);
    if (ok)
        measureTileReach(textures);
    return ok;
}
