/*
 * Asks fontconfig which file best fits a face, size and weight, and remembers the last answer. A
 * match builds a private configuration, adds the alias to it, turns the request into a pattern and
 * copies the result out before everything is freed. The remembering function repeats that work
 * only when an argument differs from the last request.
 */
#include "platform/sdl/font_match.h"

#include <fontconfig/fontconfig.h>

// Loaded after the system's configuration, so that it comes first whatever
// that adds for the name.
static const char kPreferences[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>Comic Sans MS</family>
    <prefer><family>Comic Neue</family></prefer>
  </alias>
</fontconfig>
)";

bool matchFontFile(const char* face, int pointSize, int weight, FontFile& file)
{
    // A configuration of our own, gone once the file is known: the library's
    // global one would stay for the whole run.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return false;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kPreferences), FcTrue)) {
        FcConfigDestroy(config);
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
    FcPatternAddDouble(pattern, FC_SIZE, pointSize);
    // Fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must come before the match: this one applies the configuration's rules,
    // the alias among them, and the next fills in properties still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* path = nullptr;
    const bool found = match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (found) {
        // The path belongs to the match, so it is copied before that pattern is destroyed.
        file.path = reinterpret_cast<const char*>(path);
        file.index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
    }
    if (match != nullptr)
        FcPatternDestroy(match);
    FcConfigDestroy(config);
    return found;
}

bool findFontFile(const char* face, int pointSize, int weight, FontFile& file)
{
    // Holds a single request, so two faces asked for in turn would be matched afresh every time. A
    // failed match is remembered too.
    static struct {
        bool isAsked = false;
        std::string face;
        int pointSize = 0;
        int weight = 0;
        bool isFound = false;
        FontFile file;
    } last;
    if (!last.isAsked || last.face != face || last.pointSize != pointSize || last.weight != weight) {
        last.isAsked = true;
        last.face = face;
        last.pointSize = pointSize;
        last.weight = weight;
        last.isFound = matchFontFile(face, pointSize, weight, last.file);
    }
    file = last.file;
    return last.isFound;
}
