#pragma once

#include <algorithm>
#include <vector>

// Times of a subject and of its floor taken back to back, iteration by
// iteration. The median of the ratios of each pair holds still on a busy
// machine, where a slow moment slows both members of a pair alike.
struct PairedTimes {
    std::vector<double> subject;
    std::vector<double> floor;

    void add(double s, double f)
    {
        subject.push_back(s);
        floor.push_back(f);
    }

    static double median(std::vector<double> v)
    {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }

    double medianSubject() const { return median(subject); }
    double medianFloor() const { return median(floor); }

    double medianRatio() const
    {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < subject.size(); ++i)
            ratios.push_back(subject[i] / floor[i]);
        return median(ratios);
    }
};
