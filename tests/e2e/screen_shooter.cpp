/*
 * Copies the root window in a loop on a worker thread, keeping a picture only when it differs from
 * the last one kept. stop() ends the loop, joins the thread and only then samples the kept
 * pictures into RGB, so they need no lock. A missing display, a failed grab or another pixel
 * layout ends the loop early.
 */
#include "screen_shooter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

// thread_ is the last member declared, so the others are initialised before run() starts to use
// them.
ScreenShooter::ScreenShooter(int step) : step_(step), thread_([this] { run(); }) {}

ScreenShooter::~ScreenShooter()
{
    stop();
}

void ScreenShooter::stop()
{
    isStopped_ = true;
    if (thread_.joinable())
        thread_.join();
    for (const std::vector<unsigned char>& image : images_)
        shots_.push_back(sampled(image));
    images_.clear();
}

void ScreenShooter::run()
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
        // The usual 24-bit screen, four bytes a pixel, blue first.
        const bool usual = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                           image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
        rowBytes_ = image->bytes_per_line;
        std::vector<unsigned char> bytes(image->data, image->data + static_cast<size_t>(rowBytes_) * height_);
        XDestroyImage(image);
        if (!usual)
            break;
        // Compared with the last kept picture only: screens A, B, A are kept as three.
        if (images_.empty() || bytes != images_.back()) {
            images_.push_back(std::move(bytes));
            ++distinct_;
        }
        ++taken_;
    }
    XCloseDisplay(display);
}

std::vector<unsigned char> ScreenShooter::sampled(const std::vector<unsigned char>& image) const
{
    const int width = this->width(), height = this->height();
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // With step 2, x = 3 reads the pixel at byte 24 of the row, its red from byte 26.
        const unsigned char* row = &image[static_cast<size_t>(y) * step_ * rowBytes_];
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = row[x * step_ * 4 + 2 - c];
    }
    return rgb;
}

double meanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    // Empty pictures also count as wholly different, which keeps 0 / 0 out of the division below.
    if (a.size() != b.size() || a.empty())
        return 255.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}
