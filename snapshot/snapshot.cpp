#include "snapshot/snapshot.h"

#include "mirror/mirror_state.h"
#include "snapshot/snapshot_frame.h"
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

void writeSnapshot(const MirrorState& ms)
{
    if (writer == nullptr)
        writer = new SnapshotWriter;
    // Past a few frames in flight the picture waits, rather than memory grow.
    if (!writer->waitForRoom(kSnapshotRoomSeconds)) {
        std::fprintf(stderr, "tamberlo: snapshot not written: the earlier ones are still being saved\n");
        return;
    }
    SnapshotFrame frame = makeSnapshotFrame(ms.viewWidth, ms.viewHeight);
    if (frame.pixels != nullptr)
        readSnapshotFrame(frame);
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
