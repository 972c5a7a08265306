#pragma once

#include <atomic>
#include <thread>
#include <vector>

// The screen as seen again and again on a thread of its own (and an X
// connection of its own) until stopped; each picture kept once, as the
// server sent it (a copy and a compare, so that even an unoptimised,
// sanitized build shoots faster than frames come), and turned into RGB at
// every `step`th pixel of every `step`th row once stopped (2 lets a second
// or two of frames fit in little memory).
class ScreenShooter {
public:
    explicit ScreenShooter(int step);
    ~ScreenShooter();
    ScreenShooter(const ScreenShooter&) = delete;
    ScreenShooter& operator=(const ScreenShooter&) = delete;

    // The pictures that differ from the one before, once stopped: RGB rows,
    // top first.
    const std::vector<std::vector<unsigned char>>& shots() const { return shots_; }
    int width() const { return width_ / step_; }
    int height() const { return height_ / step_; }
    int taken() const { return taken_; }
    // How many of the pictures taken so far differ from the one before.
    int distinct() const { return distinct_; }

    void stop();

private:
    void run();
    std::vector<unsigned char> sampled(const std::vector<unsigned char>& image) const;

    const int step_;
    std::atomic<bool> isStopped_{false};
    std::atomic<int> taken_{0};
    std::atomic<int> distinct_{0};
    std::vector<std::vector<unsigned char>> images_;
    std::vector<std::vector<unsigned char>> shots_;
    int width_ = 0;
    int height_ = 0;
    int rowBytes_ = 0;
    std::thread thread_;
};

// Mean absolute difference per channel of two RGB pictures of one size;
// 255 when their sizes differ.
double meanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b);
