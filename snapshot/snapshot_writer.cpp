#include "snapshot/snapshot_writer.h"

#include "platform/background_thread.h"
#include "snapshot/snapshot_save.h"

#include <chrono>
#include <cstdio>

static std::chrono::duration<double> secondsOf(double seconds)
{
    return std::chrono::duration<double>(seconds);
}

SnapshotWriter::~SnapshotWriter()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        isStopping_ = true;
        waiting_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void SnapshotWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !waiting_.empty() || isStopping_; });
        if (isStopping_)
            return;
        SnapshotFrame frame = std::move(waiting_.front());
        waiting_.pop_front();
        isSaving_ = true;
        lock.unlock();
        saveSnapshotFrame(frame, &rowsDone_);
        // Freed before the room is offered: the bound is on memory.
        frame.pixels.reset();
        lock.lock();
        isSaving_ = false;
        changed_.notify_all();
    }
}

bool SnapshotWriter::waitForRoom(double seconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, secondsOf(seconds), [this] { return inFlight() < kMaxInFlight; });
}

void SnapshotWriter::submit(SnapshotFrame frame)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(frame));
    }
    changed_.notify_all();
    if (!thread_.joinable())
        thread_ = startBackgroundThread([this] { run(); });
}

bool SnapshotWriter::finish(double seconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // A busy machine may take long over a frame, the more so as the writer
    // runs below the picture's priority: only a writer that gets nowhere for
    // that long is given up on, not one that is merely slow.
    for (int left = inFlight(); left > 0; left = inFlight()) {
        const long rowsBefore = rowsDone_.load();
        if (changed_.wait_for(lock, secondsOf(seconds), [&] { return inFlight() < left; }))
            continue;
        if (seconds <= 0.0 || rowsDone_.load() == rowsBefore)
            break;
    }
    if (inFlight() == 0)
        return true;
    for (int i = inFlight(); i > 0; --i)
        std::fprintf(stderr, "tamberlo: snapshot not written: the program ended before it was saved\n");
    waiting_.clear();
    isStopping_ = true;
    changed_.notify_all();
    return false;
}
