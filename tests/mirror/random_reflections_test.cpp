// Random reflection counts: which counts, how often, and the draws they take.
#include "mirror/mirror_state.h"
#include "mirror/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

// A drawn frequency within five standard deviations of its probability.
void expectFrequency(int hits, int draws, double probability, const std::string& what)
{
    // The standard deviation of a hit rate over independent draws. For probability 1/8 and 4000
    // draws it is about 0.0052, so rates from about 0.099 to 0.151 pass.
    const double sigma = std::sqrt(probability * (1 - probability) / draws);
    EXPECT_NEAR(double(hits) / draws, probability, 5 * sigma) << what;
}

// Plants the starting count directly, without setting a matching angle, and picks from there.
// Callers reuse one state for many picks, so a pick may start while the glide of the previous one
// is still set.
int pickFrom(MirrorState& s, float reflections)
{
    s.nbrReflections = reflections;
    s.pickRandomReflections();
    EXPECT_TRUE(s.isAnimating);
    EXPECT_EQ(s.animToAngle, static_cast<float>(360.0 / s.nbrReflections));
    return static_cast<int>(s.nbrReflections);
}

TEST(RandomReflections, AtOrAboveTwentyFourAlwaysAnEvenCountFromTenToTwentyFour)
{
    constexpr int kDraws = 4000;
    // Starts at the boundary itself, just above it, and at counts beyond the largest one that may
    // be drawn.
    for (float start : {24.0f, 24.5f, 30.0f, 46.0f, 60.0f, 94.0f}) {
        SCOPED_TRACE("from " + std::to_string(start));
        seedRandom(1234);
        MirrorState s;
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i) {
            const int count = pickFrom(s, start);
            ASSERT_TRUE(count >= 10 && count <= 24 && count % 2 == 0) << count;
            ++seen[count];
        }
        // The even counts from 10 to 24 are eight. A count that was not drawn has no entry in the
        // map, so the loop below would pass over it without this check.
        ASSERT_EQ(seen.size(), 8u);
        for (const auto& [count, hits] : seen)
            expectFrequency(hits, kDraws, 1.0 / 8, "count " + std::to_string(count));
    }
}

TEST(RandomReflections, BelowTwentyFourTheWideSetOneTimeInFour)
{
    constexpr int kDraws = 40000;
    for (float start : {4.0f, 12.0f, 23.9f}) {
        SCOPED_TRACE("from " + std::to_string(start));
        seedRandom(4321);
        MirrorState s;
        // The two sets share 10, 14, 18 and 22, so those counts cannot tell which set was used.
        // The tallies take what one set alone can give: counts above 24 from the wide set, and 12,
        // 16, 20 and 24 from the narrow one. The expected rates are about 0.205 and 0.375.
        int aboveNarrow = 0;
        int narrowOnly = 0;
        for (int i = 0; i < kDraws; ++i) {
            const int count = pickFrom(s, start);
            // Wide set 10, 14, ..., 94; narrow set 10, 12, ..., 24.
            const bool isWide = count >= 10 && count <= 94 && (count - 10) % 4 == 0;
            const bool isNarrow = count >= 10 && count <= 24 && count % 2 == 0;
            ASSERT_TRUE(isWide || isNarrow) << count;
            aboveNarrow += count > 24;
            narrowOnly += !isWide;
        }
        // 18 of the 22 wide counts lie above 24; 4 of the 8 narrow ones are not wide.
        expectFrequency(aboveNarrow, kDraws, 0.25 * 18 / 22, "counts above 24");
        expectFrequency(narrowOnly, kDraws, 0.75 * 4 / 8, "narrow counts outside the wide set");
    }
}

TEST(RandomReflections, EveryPickDrawsTwoNumbers)
{
    // One start on either side of 24, so both ways of choosing are held to the same number of
    // draws.
    for (float start : {4.0f, 30.0f}) {
        SCOPED_TRACE("from " + std::to_string(start));
        seedRandom(99);
        MirrorState s;
        for (int i = 0; i < 100; ++i)
            pickFrom(s, start);
        // If a hundred picks took two draws apiece, the generator now stands where two hundred
        // plain draws leave it, and the next values match.
        const int next = nextRandom();
        seedRandom(99);
        for (int i = 0; i < 200; ++i)
            nextRandom();
        EXPECT_EQ(next, nextRandom());
    }
}

TEST(RandomReflections, BelowTwentyFourEveryCountOfBothSetsComesUpNinetyFourIncluded)
{
    seedRandom(2024);
    MirrorState s;
    std::set<int> seen;
    // The rarest counts are those of the wide set alone, with a chance of 0.25 / 22 apiece, or
    // about 455 hits expected in 40000 picks.
    for (int i = 0; i < 40000; ++i)
        seen.insert(pickFrom(s, 12.0f));
    std::set<int> expected;
    for (int count = 10; count <= 94; count += 4)
        expected.insert(count);
    for (int count = 10; count <= 24; count += 2)
        expected.insert(count);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seen.count(94), 1u);
}

}  // namespace
