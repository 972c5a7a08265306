/*
 * Turns a frame of pixels into a numbered PNG file in the working directory. A number is claimed
 * first, because the file name is also the picture's title and so has to be known before encoding.
 * The rows are then encoded in memory and handed to saveNewFile in one piece. Each way out reports
 * its result once, through tellFailure, takeFreeName or reportSnapshotSaved.
 */
#include "snapshot/snapshot_save.h"

#include "snapshot/snapshot_file.h"
#include "snapshot/snapshot_frame.h"
#include "snapshot/snapshot_outcome.h"
#include "snapshot/snapshot_png.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The last number given out; takeFreeName adds one before use, so the first snapshot is number 1.
int snapshotCounter = 0;

void formatSnapshotName(char (&name)[kSnapshotNameSize], int width, int height, int number)
{
    // The widths of three are minimums: 64 by 48 with number 7 gives snap_064_x_048_7.png, while
    // 1920 stays whole.
    std::snprintf(name, sizeof name, "snap_%03d_x_%03d_%d.png", width, height, number);
}

SnapshotFrame makeSnapshotFrame(int width, int height)
{
    SnapshotFrame frame;
    frame.width = width;
    frame.height = height;
    if (width <= 0 || height <= 0) {
        frame.problem = "the window has no area";
        return frame;
    }
    // Widened before multiplying: 30000 by 30000 pixels need 2,700,000,000 bytes, more than a
    // 32-bit int holds.
    frame.pixels.reset(static_cast<unsigned char*>(std::malloc(std::size_t(width) * 3 * std::size_t(height))));
    if (frame.pixels == nullptr)
        frame.problem = "out of memory for the frame";
    return frame;
}

static void tellFailure(const char* name, const char* reason)
{
    std::fprintf(stderr, "tamberlo: snapshot %s not written: %s\n", name, reason);
    reportSnapshotNotSaved(reason);
}

// Every number is used up, saved or not; a name already in the directory is
// passed over, so an earlier run's snapshots stay as they are.
static bool takeFreeName(char (&name)[kSnapshotNameSize], int width, int height)
{
    do {
        // Tested before the increment, since stepping an int past INT_MAX is undefined.
        if (snapshotCounter == INT_MAX) {
            std::fprintf(stderr, "tamberlo: snapshot not written: no snapshot numbers left\n");
            reportSnapshotNotSaved("no snapshot numbers left");
            return false;
        }
        ++snapshotCounter;
        formatSnapshotName(name, width, height, snapshotCounter);
    } while (isNameTaken(name));
    return true;
}

static void saveRows(char (&name)[kSnapshotNameSize], unsigned char** rows, int width, int height,
                     std::atomic<long>* rowsDone)
{
    // Each further round encodes afresh, since the title changes with the name, and so adds its
    // rows to rowsDone again.
    for (;;) {
        unsigned char* png = nullptr;
        std::size_t size = 0;
        char failure[kEncodeFailureSize] = "";
        if (!encodeSnapshotPng(name, rows, width, height, &png, &size, failure, rowsDone)) {
            tellFailure(name, failure);
            return;
        }
        const SaveResult result = saveNewFile(name, png, size);
        // Copied at once: free and the reporting calls may change errno before strerror reads it.
        const int error = errno;
        std::free(png);
        if (result == SaveResult::Saved) {
            reportSnapshotSaved(name);
            return;
        }
        if (result == SaveResult::Failed) {
            tellFailure(name, std::strerror(error));
            return;
        }
        // Someone took the name while we wrote: the next free one gets the
        // picture, with its own name as the title.
        if (!takeFreeName(name, width, height))
            return;
    }
}

void saveSnapshotFrameAs(char (&name)[kSnapshotNameSize], const SnapshotFrame& frame, std::atomic<long>* rowsDone)
{
    if (frame.pixels == nullptr) {
        tellFailure(name, frame.problem != nullptr ? frame.problem : "no picture");
        return;
    }
    const int width = frame.width;
    const int height = frame.height;
    auto** rows = static_cast<unsigned char**>(std::malloc(sizeof(unsigned char*) * std::size_t(height)));
    if (rows == nullptr) {
        tellFailure(name, "out of memory for the row table");
        return;
    }
    // GL delivers the bottom row first; the file starts with the top one.
    const std::size_t rowBytes = std::size_t(width) * 3;
    // Only pointers are reversed, no pixels move: with height 3, rows[0] points at the third row
    // in memory and rows[2] at the first.
    for (int i = 0; i < height; ++i)
        rows[i] = frame.pixels.get() + std::size_t(height - 1 - i) * rowBytes;
    saveRows(name, rows, width, height, rowsDone);
    std::free(rows);
}

void saveSnapshotFrame(const SnapshotFrame& frame, std::atomic<long>* rowsDone)
{
    char name[kSnapshotNameSize] = "";
    if (takeFreeName(name, frame.width, frame.height))
        saveSnapshotFrameAs(name, frame, rowsDone);
}
