/*
 * A background thread lists the pictures, then sleeps until request wakes it. nextPicture decodes
 * and cuts one, run mixes it with the picture before it, and publish hands the steps over one at a
 * time through ready_. The frame loop's take swaps that slot with a used step, so the buffers
 * circulate. mutex_ guards the plain flags, requestTicks_ and ready_; the file list, order, random
 * generator and mask belong to the thread once it runs.
 */
#include "app/picture_loader.h"

#include "images/disc_cut.h"
#include "images/jpeg_loader.h"
#include "images/picture_file.h"
#include "images/picture_folder.h"
#include "images/picture_limits.h"
#include "images/texture_image.h"
#include "platform/background_thread.h"
#include "resources/resources.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

static std::int64_t nowTicks()
{
    // The steady clock never goes back, so differences between two readings stay valid when the
    // system's time is changed.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

PictureLoader::PictureLoader(const LoaderSettings& settings) : settings_(settings), random_(settings.seed)
{
    // Started in the body, when every member that run uses has been initialised.
    thread_ = startBackgroundThread([this] { run(); });
}

PictureLoader::~PictureLoader()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so the thread cannot miss it between testing its wait condition and
        // going to sleep.
        isStopping_ = true;
    }
    // A display mode told to stop ends promptly, not after a large photo.
    isAbandoning_ = true;
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void PictureLoader::request()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // run clears isRequested_ once the picture is cut, so a request made while its fade steps
        // are still being handed over is kept for afterwards.
        if (isExhausted_ || isRequested_)
            return;
        isRequested_ = true;
        requestTicks_ = nowTicks();
    }
    changed_.notify_all();
}

bool PictureLoader::take(PictureStep& step)
{
    // Only tries the lock: if the loader holds it just now, the frame loop goes on and asks again
    // later.
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !isFull_)
        return false;
    std::swap(ready_, step);
    isFull_ = false;
    // A loader waiting to hand over its next step is at work again now.
    isWorking_ = isPublishing_;
    lock.unlock();
    changed_.notify_all();
    return true;
}

bool PictureLoader::settle(double seconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // False means the time ran out. A step waiting in publish counts as settled, since only a take
    // can move the loader on.
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [this] { return isStopping_ || (!isRequested_ && !isWorking_); });
}

// The designed mask's alpha, and the designed picture as where the first
// change starts from.
static bool designedPicture(std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& mask)
{
    TextureImage image{};
    if (!decodeMaskedJpeg(image, "ZEL_LG_RGB", "ZEL_LG_MASK", findResource))
        return false;
    const std::size_t texels = std::size_t{kSpritePictureSide} * kSpritePictureSide;
    // Another size is refused, because the mask and the mixing work on exactly this many texels.
    const bool fits = image.width == kSpritePictureSide && image.height == kSpritePictureSide;
    if (fits) {
        rgba.assign(image.pixels, image.pixels + texels * 4);
        mask.resize(texels);
        for (std::size_t i = 0; i < texels; ++i)
            mask[i] = rgba[4 * i + 3];
    }
    // Freed whether it fits or not; what is needed has been copied by now.
    std::free(image.pixels);
    return fits;
}

bool PictureLoader::nextPicture(std::vector<std::uint8_t>& rgba, std::string& name, std::int64_t& decodeTicks,
                                std::int64_t& cutTicks)
{
    // Each turn either shows a picture, finds a new bad one or passes over a
    // known one; a round holds at least one not known to be bad.
    while (nbrBad_ < files_.size()) {
        // run sets next_ to the end of the order, so the first call shuffles too.
        if (next_ >= order_.size()) {
            std::shuffle(order_.begin(), order_.end(), random_);
            // A new round never starts with the picture just shown.
            if (order_.size() > 1 && order_.front() == lastShown_)
                std::swap(order_.front(), order_.back());
            next_ = 0;
        }
        const int index = order_[next_++];
        if (isBad_[index])
            continue;
        const std::int64_t start = nowTicks();
        Picture picture;
        std::string why;
        bool ok = false;
        try {
            ok = readPictureFile(pathFromUtf8(files_[index]), kWantedPictureSide, picture, why, &isAbandoning_);
        } catch (const std::bad_alloc&) {
            why = "no memory to read it";
        }
        // Measured afresh for each file tried, so files passed over do not count in the time
        // returned.
        decodeTicks = nowTicks() - start;
        // Tested before ok, so that a read broken off by the destructor is not reported and marked
        // as a bad picture.
        if (isAbandoning_)
            return false;
        if (!ok) {
            std::fprintf(stderr, "tamberlo: passed over '%s': %s\n", files_[index].c_str(), why.c_str());
            isBad_[index] = true;
            ++nbrBad_;
            continue;
        }
        const std::int64_t cutStart = nowTicks();
        cutDiscs(picture, mask_.data(), random_, rgba);
        cutTicks = nowTicks() - cutStart;
        name = utf8Of(pathFromUtf8(files_[index]).filename());
        lastShown_ = index;
        return true;
    }
    // Reached when every file has proved bad, or at once when the list is empty.
    return false;
}

// Hands the step over once the frame loop has taken the one before; false
// when the loader is to stop.
bool PictureLoader::publish(PictureStep& step)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // While the step waits to be taken, settle must see the loader as idle or it would sit out its
    // whole time. If ready_ is already free, the wait returns without giving up the lock and
    // nobody sees this value.
    isWorking_ = false;
    isPublishing_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return isStopping_ || !isFull_; });
    isPublishing_ = false;
    if (isStopping_)
        return false;
    // The caller gets back the buffers of an earlier step, which buildStep fills again.
    std::swap(ready_, step);
    isFull_ = true;
    isWorking_ = true;
    return true;
}

// A step's chains from its picture, into the buffers a shown step handed back.
static void buildStep(const std::vector<std::uint8_t>& rgba, const LoaderSettings& settings, PictureStep& step)
{
    buildMipChain(rgba.data(), kSpritePictureSide, kSpritePictureSide, 32, step.chain);
    if (!settings.forGl) {
        step.glLevels.clear();
        return;
    }
    std::size_t total = 0;
    for (int l = 0; l < step.chain.nbrLevels; ++l)
        total += std::size_t{4} * step.chain.levels[l].width * step.chain.levels[l].height;
    // One block for all levels: sides of 4, 2 and 1 would take (16 + 4 + 1) * 4 = 84 bytes.
    step.glLevels.resize(total);
    std::uint8_t* out = step.glLevels.data();
    for (int l = 0; l < step.chain.nbrLevels; ++l) {
        const MipLevel& level = step.chain.levels[l];
        const std::size_t texels = std::size_t{1} * level.width * level.height;
        for (std::size_t i = 0; i < texels; ++i, out += 4) {
            // A texel is one word with alpha in the top byte, then red, green and blue: 0x80FF4020
            // becomes the bytes FF 40 20 80. Shifting the word gives this order on any machine.
            std::uint32_t word;
            std::memcpy(&word, level.texels + 4 * i, 4);
            out[0] = static_cast<std::uint8_t>(word >> 16);
            out[1] = static_cast<std::uint8_t>(word >> 8);
            out[2] = static_cast<std::uint8_t>(word);
            out[3] = static_cast<std::uint8_t>(word >> 24);
        }
    }
}

void PictureLoader::run()
{
    std::vector<std::string> notes;
    std::vector<std::filesystem::path> found;
    std::vector<std::uint8_t> shown, coming, mixed;
    // A folder that cannot be searched becomes a note and leaves the list empty or short, and the
    // thread still goes on to answer requests.
    try {
        found = listPictures(pathFromUtf8(settings_.path), notes);
    } catch (const std::exception& e) {
        notes.push_back("'" + settings_.path + "': not searched: " + e.what());
    }
    for (const std::string& note : notes)
        std::fprintf(stderr, "tamberlo: %s\n", note.c_str());
    for (const std::filesystem::path& file : found)
        files_.push_back(utf8Of(file));
    order_.resize(files_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<int>(i);
    next_ = order_.size();
    isBad_.assign(files_.size(), false);
    const bool hasDesigned = designedPicture(shown, mask_);

    PictureStep step;
    for (;;) {
        std::int64_t requestTicks = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            isWorking_ = false;
            changed_.notify_all();
            changed_.wait(lock, [this] { return isStopping_ || isRequested_; });
            if (isStopping_)
                return;
            isWorking_ = true;
            // Copied under the lock, because a new request may overwrite requestTicks_ as soon as
            // isRequested_ is cleared.
            requestTicks = requestTicks_;
        }
        std::int64_t decodeTicks = 0, cutTicks = 0;
        std::string name;
        const bool found = hasDesigned && nextPicture(coming, name, decodeTicks, cutTicks);
        if (isAbandoning_)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Both flags change under one lock, so no request slips in between; once exhausted,
            // request does nothing and this message is not repeated.
            isRequested_ = false;
            if (!found)
                isExhausted_ = true;
        }
        if (!found) {
            std::fprintf(stderr, "tamberlo: no usable picture in '%s': the designed ornaments are shown\n",
                         settings_.path.c_str());
            continue;
        }
        // The destructor sets isStopping_ before isAbandoning_, so a loop left early here finds
        // isStopping_ set at the next wait and returns.
        for (int k = 1; k <= kNbrFadeSteps && !isAbandoning_; ++k) {
            const std::int64_t start = nowTicks();
            if (k < kNbrFadeSteps) {
                mixed.resize(coming.size());
                const unsigned n = kNbrFadeSteps, w = static_cast<unsigned>(k);
                // Adding n / 2 rounds to the nearest: from 100 to 200, step 1 gives (100 * 7 + 200
                // + 4) / 8 = 113. The last step skips the mix and uses coming itself.
                for (std::size_t i = 0; i < coming.size(); ++i)
                    mixed[i] = static_cast<std::uint8_t>((shown[i] * (n - w) + coming[i] * w + n / 2) / n);
            }
            buildStep(k < kNbrFadeSteps ? mixed : coming, settings_, step);
            step.step = k;
            step.name = name;
            step.requestTicks = requestTicks;
            step.decodeTicks = decodeTicks;
            step.rebuildTicks = nowTicks() - start + (k == 1 ? cutTicks : 0);
            if (!publish(step))
                return;
        }
        // The new picture becomes the start of the next change, and the old buffer is reused for
        // the picture after it.
        std::swap(shown, coming);
    }
}
