#pragma once

#include "snapshot/snapshot_frame.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Saves snapshot frames one after the other, in the order they come, on a
// thread of its own, so that the frame loop only reads the pixels. At most
// kMaxInFlight frames wait or are being saved at once.
class SnapshotWriter {
public:
    static constexpr int kMaxInFlight = 4;

    SnapshotWriter() = default;
    // Saves the frame being saved and drops the rest: finish first.
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    // Waits, at most seconds, until another frame may be handed over: false
    // when the oldest is still not saved by then.
    bool waitForRoom(double seconds);
    // Hands a frame over; the writer frees its pixels once it is saved.
    void submit(SnapshotFrame frame);
    // Waits until every frame handed over is saved, as long as the writer
    // gets on: a frame saved or a row of one encoded within seconds of the
    // last (0: no waiting at all). False when it does not, each frame left
    // told on one line of stderr; those not yet begun are dropped.
    bool finish(double seconds);

private:
    void run();
    int inFlight() const { return static_cast<int>(waiting_.size()) + (isSaving_ ? 1 : 0); }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<SnapshotFrame> waiting_;
    bool isSaving_ = false;
    bool isStopping_ = false;
    std::atomic<long> rowsDone_{0};
    std::thread thread_;
};
