#pragma once

struct OverlayGlyphs;
struct SnapshotOutcome;

// The line that says, for a few seconds, how the last snapshot went:
// "Snapshot saved: snap_1280_x_1024_1.png" or "Snapshot not saved: No space
// left on device". It is drawn after the snapshots have read the frame, so
// that it is never in one.
constexpr float kNoticeSeconds = 4.0f;

struct SnapshotNotice {
    char text[192] = {};  // empty: nothing to say
    float shownAt = 0.0f;  // the clock's own seconds (whatever the speed) at the first frame to show it
};

// The outcome's line, shown from now on.
void noticeSnapshotOutcome(SnapshotNotice& notice, const SnapshotOutcome& outcome, float now);
// Takes the latest outcome reported, if any, at the frame of time now.
void updateSnapshotNotice(SnapshotNotice& notice, float now);
// The line while its seconds last; null before and after them.
const char* shownNoticeText(const SnapshotNotice& notice, float now);

// The left end of the line's baseline, in pixels from the view's top-left
// corner: bottom right, a half line in from both edges, as the frame-rate
// readout stands bottom left. A line wider than the view starts at its left
// edge.
struct NoticePlace {
    int x = 0;
    int y = 0;
};
NoticePlace noticePlace(float textWidth, int viewWidth, int viewHeight, int fontPixelHeight);

// How far the line moves the raster position on: the sum of its characters'
// advances, added in order as GL adds them.
float overlayTextWidth(const OverlayGlyphs& glyphs, const char* text);
