/*
 * Turns the outcome of a snapshot into one line of overlay text and works out how long and where
 * it shows. Each update asks for a new outcome; when there is one, its line replaces the old and
 * its seconds start again. The place needs the line's width, which is measured from the same glyph
 * advances.
 */
#include "text/snapshot_notice.h"

#include "snapshot/snapshot_outcome.h"
#include "text/overlay_glyphs.h"

#include <cmath>
#include <cstdio>

void noticeSnapshotOutcome(SnapshotNotice& notice, const SnapshotOutcome& outcome, float now)
{
    // snprintf cuts a long name or reason to 191 characters and still ends it with a null, which
    // the loop below relies on.
    if (outcome.isSaved)
        std::snprintf(notice.text, sizeof notice.text, "Snapshot saved: %s", outcome.name);
    else
        std::snprintf(notice.text, sizeof notice.text, "Snapshot not saved: %s", outcome.reason);
    // The overlay's glyphs are ASCII's; a reason in another script shows as '?'.
    for (char* c = notice.text; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < 32 || static_cast<unsigned char>(*c) > 126)
            *c = '?';
    notice.shownAt = now;
}

void updateSnapshotNotice(SnapshotNotice& notice, float now)
{
    SnapshotOutcome outcome;
    if (takeSnapshotOutcome(outcome))
        noticeSnapshotOutcome(notice, outcome, now);
}

const char* shownNoticeText(const SnapshotNotice& notice, float now)
{
    // The end is exclusive: a line shown at 10.0 is gone at 14.0. A clock set back before shownAt
    // hides it too.
    if (notice.text[0] == '\0' || now < notice.shownAt || now - notice.shownAt >= kNoticeSeconds)
        return nullptr;
    return notice.text;
}

NoticePlace noticePlace(float textWidth, int viewWidth, int viewHeight, int fontPixelHeight)
{
    const int margin = fontPixelHeight / 2;
    NoticePlace place;
    // A 300-pixel line in a 1280 x 1024 view with a 16-pixel font has margin 8, so it starts at x
    // 972, y 1016.
    place.x = viewWidth - margin - static_cast<int>(std::lround(textWidth));
    if (place.x < 0)
        place.x = 0;
    place.y = viewHeight - margin;
    return place;
}

float overlayTextWidth(const OverlayGlyphs& glyphs, const char* text)
{
    float width = 0.0f;
    for (const char* c = text; *c != '\0'; ++c) {
        const int code = static_cast<unsigned char>(*c);
        if (code >= kFirstGlyphCode && glyphs.glyphs[code - kFirstGlyphCode].isDefined)
            width += glyphs.glyphs[code - kFirstGlyphCode].advance;
    }
    return width;
}
