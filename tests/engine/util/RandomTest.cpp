/*
 * Checks that Random's shared generator repeats after reseeding and that integer and float draws
 * keep to their bounds.
 */
#include "engine/util/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::Random;

namespace {

TEST(Random, TheSameSeedRepeatsTheSameDraws) {
    auto draw = [] {
        std::vector<float> v;
        // Each entry adds a float draw to an integer draw, so a difference in either kind of draw
        // shows up.
        for (int i = 0; i < 20; ++i) v.push_back(Random::range(0, 100) + Random::rangeInt(0, 9));
        return v;
    };
    Random::seed(42);
    auto first = draw();
    Random::seed(42);
    EXPECT_EQ(draw(), first);
    Random::seed(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, IntegersLeaveOutTheUpperBound) {
    Random::seed(1);
    std::set<int> seen;
    // With four possible values, 500 draws practically cannot miss one, so the set shows both ends
    // of the range.
    for (int i = 0; i < 500; ++i) seen.insert(Random::rangeInt(-2, 2));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
    // An empty range gives its lower bound: one line means line 0.
    EXPECT_EQ(Random::rangeInt(0, 0), 0);
    EXPECT_EQ(Random::rangeInt(5, 1), 5);
}

TEST(Random, FloatsStayWithinBothBounds) {
    Random::seed(2);
    float lo = 10, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::range(3, 9);
        ASSERT_GE(v, 3.0f);
        ASSERT_LE(v, 9.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // About 42 of 5000 even draws over a span of 6 should fall within 0.05 of each end, so both
    // ends must be approached.
    EXPECT_LT(lo, 3.05f);
    EXPECT_GT(hi, 8.95f);
    EXPECT_EQ(Random::range(4, 4), 4.0f);
}

}  // namespace
