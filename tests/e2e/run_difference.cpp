/*
 * Measures how alike two screen areas are when one may lag behind the other. Screenshots taken in
 * a loop are reduced to block means for both areas, stored with their time, and compared only
 * after the last one is taken. The comparison tries a range of time shifts, takes the worst pair
 * at each and returns the smallest of those worst values.
 */
#include "run_difference.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr int kBlock = 8;

using Blocks = std::vector<float>;

// The mean luminance of each whole block of the area of a root screenshot.
Blocks blockMeans(const std::vector<unsigned char>& shot, int shotWidth, const WindowGeometry& area)
{
    Blocks means;
    // Partial blocks at the right and bottom edges are left out: a width of 100 gives 12 blocks
    // and ignores the last 4 pixels.
    for (int by = area.y; by + kBlock <= area.y + area.height; by += kBlock) {
        for (int bx = area.x; bx + kBlock <= area.x + area.width; bx += kBlock) {
            double sum = 0.0;
            for (int y = by; y < by + kBlock; ++y) {
                for (int x = bx; x < bx + kBlock; ++x) {
                    const unsigned char* p = &shot[(static_cast<std::size_t>(y) * shotWidth + x) * 3];
                    sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
                }
            }
            means.push_back(static_cast<float>(sum / (kBlock * kBlock)));
        }
    }
    return means;
}

// Indexes b by the size of a, so both must hold equally many blocks.
double differingBlocks(const Blocks& a, const Blocks& b)
{
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += std::abs(a[i] - b[i]) > 28.0f ? 1 : 0;
    return static_cast<double>(differing) / static_cast<double>(a.size());
}

struct Shot {
    double seconds;  // since the first shot
    Blocks first, second;
};

double leastDifferenceOverShifts(const std::vector<Shot>& shots)
{
    double least = 1.0;
    for (double shift = -2.0; shift <= 2.0; shift += 0.01) {
        // Stays negative when no shot finds a partner at this shift, which keeps that shift out of
        // the minimum.
        double most = -1.0;
        std::size_t next = 0;
        for (const Shot& shot : shots) {
            const double wanted = shot.seconds + shift;
            // Shots are in time order, so wanted grows from shot to shot and next never has to
            // move back. With shots at 0.00, 0.05 and 0.10 and 0.08 wanted, next stops at 0.05;
            // 0.10 is nearer, and 0.02 off is close enough to pair.
            while (next + 1 < shots.size() && shots[next + 1].seconds <= wanted)
                ++next;
            std::size_t nearest = next;
            if (next + 1 < shots.size() && shots[next + 1].seconds - wanted < wanted - shots[next].seconds)
                nearest = next + 1;
            // A frame lasts about 42 ms; a shot further off than that is no partner.
            if (std::abs(shots[nearest].seconds - wanted) > 0.03)
                continue;
            most = std::max(most, differingBlocks(shot.second, shots[nearest].first));
        }
        if (most >= 0.0)
            least = std::min(least, most);
    }
    return least;
}

}  // namespace

double leastRunDifference(X11Screen& screen, const WindowGeometry& first, const WindowGeometry& second,
                          double seconds)
{
    std::vector<Shot> shots;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (at > seconds)
            break;
        int width = 0, height = 0;
        const std::vector<unsigned char> shot = screen.screenshot(&width, &height);
        if (shot.empty())
            return -1.0;
        // Both areas come from one screenshot, so a single time holds for the two.
        shots.push_back({at, blockMeans(shot, width, first), blockMeans(shot, width, second)});
    }
    return leastDifferenceOverShifts(shots);
}
