#pragma once

struct MirrorState;

// Number of the latest snapshot of the run; the first one is 1.
extern int snapshotCounter;

// Room for the longest name the pattern can give (46 characters).
constexpr int kSnapshotNameSize = 64;

// "snap_WWW_x_HHH_N.png": sides padded to three digits, then the number.
void formatSnapshotName(char (&name)[kSnapshotNameSize], int width, int height, int number);

// Writes what the current read buffer holds, at the viewport's size, as a
// numbered PNG file in the working directory. Never replaces a file: a
// number whose name is taken is skipped. A snapshot that cannot be saved
// leaves nothing behind and says why on one line of stderr.
void writeSnapshot(const MirrorState& ms);
