/*
 * Checks the bounds of integer and float ranges, the result for empty ones, and that a seed fixes
 * the sequence. Integer ranges leave out their upper bound, while the float checks allow it. Fixed
 * seeds make the draws repeat from run to run.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

TEST(Random, IntegerRangeIsHalfOpenAndReachesEveryValue) {
    pf::Random rng(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = rng.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(Random, EmptyOrInvertedRangeGivesItsMinimum) {
    struct Case {
        int lo, hi;
    };
    pf::Random rng(1);
    for (auto c : {Case{0, 0}, Case{5, 5}, Case{5, 4}, Case{0, -10}, Case{INT_MAX, INT_MIN}}) {
        EXPECT_EQ(rng.range(c.lo, c.hi), c.lo) << c.lo << ".." << c.hi;
    }
    EXPECT_EQ(rng.range(3.5f, 3.5f), 3.5f);
    EXPECT_EQ(rng.range(3.5f, -1.0f), 3.5f);
}

TEST(Random, SingleValueRangeAndExtremes) {
    pf::Random rng(3);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(rng.range(9, 10), 9);
    // The span is 2^32 - 1, more than an int can hold, so a width computed in int would overflow.
    for (int i = 0; i < 50; ++i) EXPECT_LT(rng.range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, FloatsStayInsideTheirRange) {
    pf::Random rng(11);
    for (int i = 0; i < 2000; ++i) {
        float v = rng.range(-1.5f, 2.0f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.0f);
        float u = rng.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

// Taking the generator by reference leaves it 32 draws further on, so seeding it again has to
// bring it back to the start.
std::vector<int> draws(pf::Random& rng) {
    std::vector<int> out;
    for (int i = 0; i < 32; ++i) out.push_back(rng.range(0, 1000));
    return out;
}

TEST(Random, SameSeedRepeatsTheSequence) {
    pf::Random a(42), b(42), c(43);
    auto first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(c));
    a.seed(42);
    EXPECT_EQ(draws(a), first);
}

}  // namespace
