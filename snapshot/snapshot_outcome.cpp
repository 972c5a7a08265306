/*
 * One slot under a mutex carries results between threads: a report overwrites it and raises
 * isWaiting, a take copies it out and lowers the flag.
 */
#include "snapshot/snapshot_outcome.h"

#include <cstdio>
#include <mutex>

static std::mutex outcomeMutex;
static SnapshotOutcome latest;
static bool isWaiting = false;

static void report(bool isSaved, const char* name, const char* reason)
{
    std::lock_guard<std::mutex> lock(outcomeMutex);
    latest.isSaved = isSaved;
    // Copied, so the caller's string may go after the call; a reason past 127 characters is cut.
    std::snprintf(latest.name, sizeof latest.name, "%s", name);
    std::snprintf(latest.reason, sizeof latest.reason, "%s", reason);
    isWaiting = true;
}

void reportSnapshotSaved(const char* name)
{
    report(true, name, "");
}

void reportSnapshotNotSaved(const char* reason)
{
    report(false, "", reason);
}

bool takeSnapshotOutcome(SnapshotOutcome& outcome)
{
    std::lock_guard<std::mutex> lock(outcomeMutex);
    if (!isWaiting)
        return false;
    outcome = latest;
    isWaiting = false;
    return true;
}
