#pragma once

#include "snapshot/snapshot.h"

// How a snapshot ended, for the window to say so: the desktop entry has no
// terminal, where stderr would be read.
struct SnapshotOutcome {
    bool isSaved = false;
    char name[kSnapshotNameSize] = {};  // the file, when saved
    char reason[128] = {};              // why not, when not
};

// From whichever thread ended the snapshot.
void reportSnapshotSaved(const char* name);
void reportSnapshotNotSaved(const char* reason);

// The latest outcome reported since the last one was taken; false when
// there is none. Those before it are passed over: only the last is said.
bool takeSnapshotOutcome(SnapshotOutcome& outcome);
