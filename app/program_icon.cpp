/*
 * Decodes the embedded picture with its mask, cuts the icon from it and keeps the result in a
 * function-local static, so the work is done once even when it yields an empty icon.
 */
#include "app/program_icon.h"

#include "images/icon_cut.h"
#include "images/jpeg_loader.h"
#include "images/texture_image.h"
#include "resources/resources.h"

#include <cstdlib>

static std::vector<unsigned char> makeIcon()
{
    TextureImage picture{};
    if (!decodeMaskedJpeg(picture, "ZEL_LG_RGB", "ZEL_LG_MASK", findResource))
        return {};
    std::vector<unsigned char> icon = cutIcon(picture.pixels, picture.width, picture.height, kProgramIconSide);
    // cutIcon returns a vector of its own, so the decoded pixels are no longer needed.
    std::free(picture.pixels);
    return icon;
}

const std::vector<unsigned char>& programIcon()
{
    static const std::vector<unsigned char> icon = makeIcon();
    return icon;
}
