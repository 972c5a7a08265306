#pragma once

struct MirrorState;

// Number of the latest snapshot of the run; the first one is 1.
extern int snapshotCounter;

// Writes what the current read buffer holds, at the viewport's size, as a
// numbered PNG file in the working directory.
void writeSnapshot(const MirrorState& ms);
