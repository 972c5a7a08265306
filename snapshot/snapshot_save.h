#pragma once

#include "snapshot/snapshot.h"

#include <atomic>

struct SnapshotFrame;

// Takes the next free number and saves the frame under it as a PNG file in
// the working directory; a frame that cannot be saved says why on one line
// of stderr and leaves nothing behind. Never touches GL. Each row encoded
// adds one to rowsDone, where given.
void saveSnapshotFrame(const SnapshotFrame& frame, std::atomic<long>* rowsDone = nullptr);

// The same, with the number already taken: name is the frame's. When a file
// of that name appears before the snapshot is in place, the next free number
// gets the picture, titled with its own name; name then holds it.
void saveSnapshotFrameAs(char (&name)[kSnapshotNameSize], const SnapshotFrame& frame,
                         std::atomic<long>* rowsDone = nullptr);
