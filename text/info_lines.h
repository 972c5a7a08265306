#pragma once

struct MirrorState;

// The lines of the information overlay, each with the left end of its
// baseline in the 640 x 480 overlay space, as every renderer prints them:
// the four of the kaleidoscope, and a fifth with the file name of the
// user's picture when one is shown (pictureName, null when none). Returns
// the number of lines.
struct InfoLine {
    float x, y;
    char text[64];
};
constexpr int kNbrInfoLines = 4;
constexpr int kMaxInfoLines = kNbrInfoLines + 1;
int formatInfoLines(const MirrorState& ms, const char* pictureName, InfoLine (&lines)[kMaxInfoLines]);
