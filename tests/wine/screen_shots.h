#pragma once

#include <atomic>
#include <thread>
#include <vector>

// The whole screen taken again and again, on a thread and an X connection
// of its own, from its making until stop(): a moving picture's frames, for
// finding the one a snapshot holds. Each picture is kept once (a frame
// stays up for many shots), RGB rows top first.
class ScreenShots {
public:
    ScreenShots();
    ~ScreenShots();
    ScreenShots(const ScreenShots&) = delete;
    ScreenShots& operator=(const ScreenShots&) = delete;

    int taken() const { return taken_; }
    void stop();
    // The different pictures seen, once stopped.
    const std::vector<std::vector<unsigned char>>& pictures() const { return pictures_; }

private:
    void run();
    void convert();

    std::atomic<bool> isStopped_{false};
    std::atomic<int> taken_{0};
    std::vector<std::vector<unsigned char>> raw_;
    std::vector<std::vector<unsigned char>> pictures_;
    int width_ = 0, height_ = 0, rowBytes_ = 0;
    std::thread thread_;
};

// Mean absolute difference per channel of two RGB pictures of one size;
// 255 when their sizes differ.
double meanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);
