/*
 * Fills the overlay's text lines from the mirror state and sets where each is drawn.
 */
#include "text/info_lines.h"

#include "mirror/mirror_state.h"

#include <cstdio>

int formatInfoLines(const MirrorState& ms, const char* pictureName, InfoLine (&lines)[kMaxInfoLines])
{
    // Baselines are 20 apart, from 80 down to 160; the fifth line is placed even when no picture
    // uses it.
    for (int i = 0; i < kMaxInfoLines; ++i) {
        lines[i].x = 50.0f;
        lines[i].y = 80.0f + 20.0f * static_cast<float>(i);
    }
    std::snprintf(lines[0].text, sizeof lines[0].text, "nbrReflections %5.2f", static_cast<double>(ms.nbrReflections));
    std::snprintf(lines[1].text, sizeof lines[1].text, "ms->nbrRef %d", ms.nbrRef);
    std::snprintf(lines[2].text, sizeof lines[2].text, "ms->angle %5.2f", static_cast<double>(ms.angle));
    std::snprintf(lines[3].text, sizeof lines[3].text, "ms->isPartial %d", static_cast<int>(ms.isPartial));
    if (pictureName == nullptr)
        return kNbrInfoLines;
    // "picture " takes 8 of the 64 bytes and the final null one, so a name is cut after 55 bytes.
    std::snprintf(lines[4].text, sizeof lines[4].text, "picture %s", pictureName);
    // The overlay's glyphs are ASCII's: other bytes of a name show as '?'.
    for (char* c = lines[4].text; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < 32 || static_cast<unsigned char>(*c) > 126)
            *c = '?';
    return kMaxInfoLines;
}
