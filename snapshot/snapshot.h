#pragma once

#include <cstdint>

struct MirrorState;

// Number of the latest snapshot of the run; the first one is 1. Counted by
// the thread that saves the snapshots.
extern int snapshotCounter;

// Room for the longest name the pattern can give (46 characters).
constexpr int kSnapshotNameSize = 64;

// "snap_WWW_x_HHH_N.png": sides padded to three digits, then the number.
void formatSnapshotName(char (&name)[kSnapshotNameSize], int width, int height, int number);

// How long a snapshot waits for the oldest of those in flight to be saved,
// and how long the end of the run waits for the next of them to be saved.
constexpr double kSnapshotRoomSeconds = 10.0;
constexpr double kSnapshotFinishSeconds = 10.0;

// Reads what the current read buffer holds, at the viewport's size, and
// hands it over to be saved as a numbered PNG file in the working directory,
// in the order asked for. Never replaces a file: a number whose name is
// taken is skipped. A snapshot that cannot be saved leaves nothing behind
// and says why on one line of stderr. Either way the outcome is reported
// for the window to tell (snapshot_outcome.h).
void writeSnapshot(const MirrorState& ms);
// The same for a frame drawn in memory, at the viewport's size: 0xFFRRGGBB
// words, top row first, stride words from one row to the next. No GL.
void writeSnapshot(const MirrorState& ms, const std::uint32_t* pixels, int stride);

// Waits until every snapshot handed over is saved, giving each at most
// seconds after the one before; true when they all are. One line of stderr
// for each that is not.
bool finishSnapshots(double seconds = kSnapshotFinishSeconds);
