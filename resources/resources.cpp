/*
 * Finds embedded images by comparing a name with each entry of a small fixed table that points at
 * the linked byte arrays.
 */
#include "resources/resources.h"

#include <cstring>

// Defined in the sources the build makes from the JPEG files.
extern const unsigned char picture_zel_lg_rgb[];
extern const std::uint32_t picture_zel_lg_rgbSize;
extern const unsigned char picture_zel_lg_mask[];
extern const std::uint32_t picture_zel_lg_maskSize;
extern const unsigned char picture_clouds_mask[];
extern const std::uint32_t picture_clouds_maskSize;
extern const unsigned char picture_logo_mask[];
extern const std::uint32_t picture_logo_maskSize;

namespace {

struct Resource {
    const char* name;
    const unsigned char* data;
    // A pointer because the sizes are defined in other sources: their values are unknown when this
    // table is compiled, but their addresses can be filled in at link time.
    const std::uint32_t* size;
};

const Resource kResources[] = {
    {"ZEL_LG_RGB", picture_zel_lg_rgb, &picture_zel_lg_rgbSize},
    {"ZEL_LG_MASK", picture_zel_lg_mask, &picture_zel_lg_maskSize},
    {"CLOUDS_MASK", picture_clouds_mask, &picture_clouds_maskSize},
    {"LOGO_MASK", picture_logo_mask, &picture_logo_maskSize},
};

}  // namespace

bool findResource(const char* name, const unsigned char** data, std::uint32_t* size)
{
    if (name == nullptr)
        return false;
    // The match is exact, case included: "logo_mask" finds nothing, and *data and *size then keep
    // what they held.
    for (const Resource& r : kResources) {
        if (std::strcmp(r.name, name) == 0) {
            *data = r.data;
            *size = *r.size;
            return true;
        }
    }
    return false;
}
