/*
 * Grabs the X root window in a loop on a worker thread and compares pictures afterwards. The
 * worker alone writes the raw frames and their dimensions; stop() joins it before converting, so
 * these need no lock. Only the stop flag and the shot counter are shared while it runs, and both
 * are atomic.
 */
#include "screen_shots.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

// The thread starts here and uses the other members at once, so thread_ must stay the last one
// declared.
ScreenShots::ScreenShots() : thread_([this] { run(); }) {}

ScreenShots::~ScreenShots()
{
    stop();
}

void ScreenShots::stop()
{
    isStopped_ = true;
    // After the first call the thread is no longer joinable, so the destructor's call converts
    // nothing twice.
    if (thread_.joinable()) {
        thread_.join();
        convert();
    }
}

// Raw pictures while running, so that shots come faster than frames;
// turned into RGB once stopped.
void ScreenShots::run()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    width_ = DisplayWidth(display, DefaultScreen(display));
    height_ = DisplayHeight(display, DefaultScreen(display));
    while (!isStopped_) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, width_, height_, AllPlanes, ZPixmap);
        if (image == nullptr)
            break;
        // The usual 24-bit screen: four bytes a pixel, blue first.
        const bool isUsual = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                             image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
        rowBytes_ = image->bytes_per_line;
        std::vector<unsigned char> bytes(image->data, image->data + static_cast<size_t>(rowBytes_) * height_);
        XDestroyImage(image);
        if (!isUsual)
            break;
        // Compared with the previous shot only: a picture that returns after a different one is
        // stored again.
        if (raw_.empty() || bytes != raw_.back())
            raw_.push_back(std::move(bytes));
        ++taken_;
    }
    XCloseDisplay(display);
}

void ScreenShots::convert()
{
    for (const std::vector<unsigned char>& bytes : raw_) {
        std::vector<unsigned char> rgb(static_cast<size_t>(width_) * height_ * 3);
        // Red is the third byte of four: for x = 5 it is read from byte 22 of the row.
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[(static_cast<size_t>(y) * width_ + x) * 3 + c] =
                        bytes[static_cast<size_t>(y) * rowBytes_ + x * 4 + 2 - c];
        pictures_.push_back(std::move(rgb));
    }
    raw_.clear();
}

double meanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() != b.size() || a.empty())
        return 255.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}
