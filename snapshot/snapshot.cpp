#include "snapshot/snapshot.h"

#include "mirror/mirror_state.h"
#include "snapshot/snapshot_file.h"
#include "snapshot/snapshot_png.h"

#include <GL/gl.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int snapshotCounter = 0;

void formatSnapshotName(char (&name)[kSnapshotNameSize], int width, int height, int number)
{
    std::snprintf(name, sizeof name, "snap_%03d_x_%03d_%d.png", width, height, number);
}

static void tellFailure(const char* name, const char* reason)
{
    std::fprintf(stderr, "tamberlo: snapshot %s not written: %s\n", name, reason);
}

// Every number is used up, saved or not; a name already in the directory is
// passed over, so an earlier run's snapshots stay as they are.
static bool takeFreeName(char (&name)[kSnapshotNameSize], int width, int height)
{
    do {
        if (snapshotCounter == INT_MAX) {
            std::fprintf(stderr, "tamberlo: snapshot not written: no snapshot numbers left\n");
            return false;
        }
        ++snapshotCounter;
        formatSnapshotName(name, width, height, snapshotCounter);
    } while (isNameTaken(name));
    return true;
}

// Rows come tightly packed whatever the width; the caller's pack state is kept.
static void readFrame(unsigned char* pixels, int width, int height)
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPopClientAttrib();
}

static void saveFrame(char (&name)[kSnapshotNameSize], unsigned char** rows, int width, int height)
{
    for (;;) {
        unsigned char* png = nullptr;
        std::size_t size = 0;
        if (!encodeSnapshotPng(name, rows, width, height, &png, &size))
            return;
        const SaveResult result = saveNewFile(name, png, size);
        const int error = errno;
        std::free(png);
        if (result == SaveResult::Saved)
            return;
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

void writeSnapshot(const MirrorState& ms)
{
    const int width = ms.viewWidth;
    const int height = ms.viewHeight;
    char name[kSnapshotNameSize] = "";
    if (!takeFreeName(name, width, height))
        return;
    if (width <= 0 || height <= 0) {
        tellFailure(name, "the window has no area");
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    auto* pixels = static_cast<unsigned char*>(std::malloc(rowBytes * height));
    auto** rows = static_cast<unsigned char**>(std::malloc(sizeof(unsigned char*) * height));
    if (pixels != nullptr && rows != nullptr) {
        readFrame(pixels, width, height);
        // GL delivers the bottom row first; the file starts with the top one.
        for (int i = 0; i < height; ++i)
            rows[i] = pixels + static_cast<std::size_t>(height - 1 - i) * rowBytes;
        saveFrame(name, rows, width, height);
    }
    std::free(rows);
    std::free(pixels);
}
