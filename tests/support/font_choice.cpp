/*
 * Runs fontconfig's matching by hand on a configuration loaded for the call and destroyed before
 * it returns.
 */
#include "support/font_choice.h"

#include <fontconfig/fontconfig.h>

std::string fontconfigChoice(const char* name)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* path = nullptr;
    // The path belongs to the match pattern, so it is copied here before that pattern is
    // destroyed.
    std::string file;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}
