#pragma once

#include "cpu/mip_chain.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The change from one sprite picture to the next is shown in this many
// steps, each a mix of the two further toward the new one, the last the new
// picture itself.
constexpr int kNbrFadeSteps = 8;

// One step of a change, ready to be shown: what each renderer needs of it,
// made off the frame loop.
struct PictureStep {
    int step = 0;                       // 1 to kNbrFadeSteps
    MipTexture chain;                   // for the CPU renderer
    std::vector<std::uint8_t> glLevels; // for GL: RGBA bytes of every level, the largest first
    std::string name;                   // the new picture's file name
    std::int64_t requestTicks = 0;      // when the change was asked for (steady clock, ns)
    std::int64_t decodeTicks = 0;       // time the decoding took
    std::int64_t rebuildTicks = 0;      // time the cut (first step) and this step's chains took
};

struct LoaderSettings {
    std::string path;        // a picture or a folder
    unsigned seed = 0;       // order and regions
    bool forCpu = false;     // build the CPU renderer's chain
    bool forGl = false;      // build GL's levels
};

// The thread that lists, decodes, cuts and mixes the user's pictures. The
// frame loop only asks and takes: no lock is held while anything is made,
// and what it takes is exchanged, never copied or allocated.
class PictureLoader {
public:
    explicit PictureLoader(const LoaderSettings& settings);
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // The next picture; ignored while one is being made or when there is
    // none to be had.
    void request();
    // A finished step, exchanged with `step` (which hands back the buffers
    // of one shown before); false when none is ready. Never waits for the
    // loader's work.
    bool take(PictureStep& step);
    // Waits, within seconds, until the loader has nothing in hand (no
    // request waiting, nothing being made); for a stepped clock.
    bool settle(double seconds);

private:
    void run();
    bool nextPicture(std::vector<std::uint8_t>& rgba, std::string& name, std::int64_t& decodeTicks,
                     std::int64_t& cutTicks);
    bool publish(PictureStep& step);

    LoaderSettings settings_;
    std::mt19937 random_;
    std::vector<std::string> files_;
    std::vector<int> order_;
    std::vector<bool> isBad_;
    std::size_t nbrBad_ = 0;
    std::size_t next_ = 0;
    int lastShown_ = -1;
    std::vector<std::uint8_t> mask_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool isRequested_ = false;
    bool isWorking_ = true;   // listing at the start counts
    bool isStopping_ = false;
    std::atomic<bool> isAbandoning_{false};  // the decoding in hand gives up at its next row
    bool isExhausted_ = false;
    bool isFull_ = false;     // `ready_` holds a step not yet taken
    bool isPublishing_ = false; // a step waits for `ready_` to be taken
    std::int64_t requestTicks_ = 0;
    PictureStep ready_;
    std::thread thread_;
};
