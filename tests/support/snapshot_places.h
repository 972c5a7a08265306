#pragma once

#include <string>
#include <vector>

// Three directories under one: plain, where a snapshot is saved; locked,
// write-protected; small, a full disk. For root, whom permissions do not
// stop, the last two are tmpfs mounts in a mount namespace of this process
// (which the programs it starts inherit); otherwise locked is protected by
// its permissions and there is no full disk. Made before any thread of the
// process: one with threads cannot leave its mount namespace.
struct SnapshotPlaces {
    std::string plain, locked, small;
    int protectedError = 0;  // what saving in locked fails with; 0: none to be had
    bool isFull = false;     // small is full
    std::vector<std::string> mounts;
};

// False when even the plain directory cannot be made.
bool makeSnapshotPlaces(const std::string& dir, SnapshotPlaces* places);
void removeSnapshotMounts(const SnapshotPlaces& places);
