#pragma once

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

// The snapshot's writer runs below the picture's priority, taking the time
// the frames leave: on a busy machine, the more so under the sanitizers, a
// file may take many seconds to appear, and a run many seconds to end after
// its writes.
constexpr double kSnapshotSeconds = 60.0;

// A first picture in a window takes a GL start, under the sanitizers and
// beside other work perhaps several display modes' at once: many seconds.
constexpr double kFirstPictureSeconds = 60.0;

inline void pauseFor(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Polls until the condition holds or the time is up; its last answer.
template <typename Condition>
bool waitUntil(double seconds, Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        pauseFor(0.05);
    }
    return condition();
}

inline bool fileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}
