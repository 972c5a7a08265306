#include "snapshot/snapshot.h"

#include "mirror/mirror_state.h"
#include "snapshot/snapshot_frame.h"
#include "snapshot/snapshot_outcome.h"
#include "snapshot/snapshot_writer.h"

#include <GL/gl.h>

#include <cstdio>

// Made at the first snapshot of a run; left alone, still saving, when the
// end of the run cannot wait for it any longer.
static SnapshotWriter* writer = nullptr;

// The pixels of the current read buffer, rows tightly packed whatever the
// width; the caller's pack state is kept.
static void readSnapshotFrame(SnapshotFrame& frame)
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGB, GL_UNSIGNED_BYTE, frame.pixels.get());
    glPopClientAttrib();
}

// The frame's words as GL would have delivered them: RGB, bottom row first.
static void copySnapshotFrame(SnapshotFrame& frame, const std::uint32_t* pixels, int stride)
{
    unsigned char* out = frame.pixels.get();
    for (int y = frame.height - 1; y >= 0; --y) {
        const std::uint32_t* row = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < frame.width; ++x, out += 3) {
            out[0] = static_cast<unsigned char>(row[x] >> 16);
            out[1] = static_cast<unsigned char>(row[x] >> 8);
            out[2] = static_cast<unsigned char>(row[x]);
        }
    }
}

// Room for one more frame in flight; false, saying so, when there is none.
static bool makeRoom()
{
    if (writer == nullptr)
        writer = new SnapshotWriter;
    // Past a few frames in flight the picture waits, rather than memory grow.
    if (writer->waitForRoom(kSnapshotRoomSeconds))
        return true;
    std::fprintf(stderr, "tamberlo: snapshot not written: the earlier ones are still being saved\n");
    reportSnapshotNotSaved("the earlier ones are still being saved");
    return false;
}

void writeSnapshot(const MirrorState& ms)
{
    if (!makeRoom())
        return;
    SnapshotFrame frame = makeSnapshotFrame(ms.viewWidth, ms.viewHeight);
    if (frame.pixels != nullptr)
        readSnapshotFrame(frame);
    writer->submit(std::move(frame));
}

void writeSnapshot(const MirrorState& ms, const std::uint32_t* pixels, int stride)
{
    if (!makeRoom())
        return;
    SnapshotFrame frame = makeSnapshotFrame(ms.viewWidth, ms.viewHeight);
    if (frame.pixels != nullptr)
        copySnapshotFrame(frame, pixels, stride);
    writer->submit(std::move(frame));
}

bool finishSnapshots(double seconds)
{
    if (writer == nullptr)
        return true;
    if (!writer->finish(seconds))
        return false;
    delete writer;
    writer = nullptr;
    return true;
}
