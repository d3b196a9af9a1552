#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board/rules/Merge.h"
#include "board/rules/Pile.h"
#include "board/rules/Timing.h"

namespace {

using game::rules::Colour;
using game::rules::Pile_Facts;
using game::rules::Transfer;
using Pile = std::vector<Colour>;

// Colours by number: R 1, B 2, W 3, Y 4, G 5, P 6, C 8, O 9, K 10.
constexpr Colour R = 1, B = 2, W = 3, Y = 4, G = 5, P = 6, C = 8, O = 9, K = 10;
constexpr int8_t S = game::rules::Self, N1 = 0, N2 = 1, N3 = 2;

TEST(Pile_Facts, TopRunUniformBottomAndTheColourUnderTheRun) {
    struct Case {
        Pile pile;
        Pile_Facts expected;
    };
    const Case cases[] = {
        {{}, {0, 0, 0, 0, 0}},
        {{B}, {B, 1, 1, B, 0}},
        {{R, B, B}, {B, 2, 3, R, R}},
        {{R, W, B, B, B}, {B, 3, 5, R, W}},
        {{G, G, G}, {G, 3, 3, G, 0}},
        {{B, R, B}, {B, 1, 3, B, R}},
    };
    for (const Case& c : cases) {
        const Pile_Facts f = game::rules::Read_Pile(c.pile);
        EXPECT_EQ(f.top, c.expected.top);
        EXPECT_EQ(f.topRun, c.expected.topRun);
        EXPECT_EQ(f.size, c.expected.size);
        EXPECT_EQ(f.bottom, c.expected.bottom);
        EXPECT_EQ(f.underTop, c.expected.underTop);
        EXPECT_EQ(f.Uniform(), c.pile.size() == size_t(c.expected.topRun));
    }
}

TEST(Second_Match, TheColourUnderTheTopRunOnSomeNeighboursTop) {
    const Pile_Facts mixed = game::rules::Read_Pile(Pile{R, B, B});
    EXPECT_TRUE(game::rules::Second_Match(mixed, Pile{G, R}));
    EXPECT_FALSE(game::rules::Second_Match(mixed, Pile{G, B}));
    EXPECT_FALSE(game::rules::Second_Match(mixed, Pile{}));
    // A pile of one colour has nothing underneath, not even for an empty neighbour's "none".
    const Pile_Facts uniform = game::rules::Read_Pile(Pile{B, B});
    EXPECT_FALSE(game::rules::Second_Match(uniform, Pile{0, B}));
}

// The tile S and its neighbours in neighbour order; the matching ones (the same top colour as
// S) are N1, N2, N3 in that order, and the others only count for the second match.
struct Decision_Case {
    const char* name;
    Pile tile;
    std::vector<Pile> around;
    std::vector<Transfer> expected;  // source -> receiver
};

void PrintTo(const Decision_Case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Transfer> Decide(const Pile& tile, const std::vector<Pile>& around) {
    const Pile_Facts s = game::rules::Read_Pile(tile);
    std::vector<Pile_Facts> matches;
    Pile tops;
    for (const Pile& p : around) {
        const Pile_Facts f = game::rules::Read_Pile(p);
        tops.push_back(f.top);
        if (f.top == s.top) matches.push_back(f);
    }
    const auto plan = game::rules::Merge_Transfers(s, game::rules::Second_Match(s, tops), matches);
    return {plan.begin(), plan.end()};
}

class Decisions : public ::testing::TestWithParam<Decision_Case> {};

TEST_P(Decisions, GatherTheMatchedColourAsTheTableSays) {
    const auto& c = GetParam();
    const auto got = Decide(c.tile, c.around);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].from, c.expected[k].from) << "transfer " << k;
        EXPECT_EQ(got[k].to, c.expected[k].to) << "transfer " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Single, Decisions,
    ::testing::Values(
        // S uniform: N1 -> S.
        Decision_Case{"S_Uniform", {B}, {{G, B}}, {{N1, S}}},
        // No second match and N1 mixed: N1 -> S.
        Decision_Case{"N1_Mixed", {R, B, B}, {{G, B}}, {{N1, S}}},
        // N1 uniform: S -> N1.
        Decision_Case{"N1_Uniform", {R, B, B}, {{B, B}}, {{S, N1}}},
        // Both uniform: the tile takes.
        Decision_Case{"Both_Uniform", {B, B}, {{B}}, {{N1, S}}},
        // S has a second match (the neighbour's Red): S -> N1.
        Decision_Case{"S_Has_Second_Match", {R, B}, {{G, B}, {R}}, {{S, N1}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Double, Decisions,
    ::testing::Values(
        Decision_Case{"R1_S_Uniform", {B, B}, {{R, B}, {G, B}}, {{N1, S}, {N2, S}}},
        Decision_Case{"R2_N1_Uniform", {R, B}, {{B, B}, {G, B}}, {{N2, S}, {S, N1}}},
        Decision_Case{"R3_N2_Uniform", {R, B}, {{G, B}, {B}}, {{N1, S}, {S, N2}}},
        Decision_Case{"R4_Second_Match", {R, B}, {{G, B}, {Y, B}, {R}}, {{N1, S}, {S, N2}}},
        Decision_Case{"R5_Bottom_N1", {R, W, B}, {{R, G, B}, {Y, B}}, {{N1, S}, {S, N2}}},
        Decision_Case{"R6_Bottom_N2", {R, W, B}, {{Y, G, B}, {R, P, B}}, {{N2, S}, {S, N1}}},
        Decision_Case{"R7_Otherwise", {R, W, B}, {{Y, G, B}, {P, C, B}}, {{N1, S}, {N2, S}}},
        // The order of the rules: a uniform N1 wins over a second match and a shared bottom.
        Decision_Case{"N1_Uniform_Before_Second_Match", {R, B}, {{B}, {R, B}, {R}}, {{N2, S}, {S, N1}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Triple, Decisions,
    ::testing::Values(
        Decision_Case{"R1_S_Uniform", {B}, {{G, B}, {Y, B}, {P, B}}, {{N1, S}, {N2, S}, {N3, S}}},
        Decision_Case{"R2_N1_Uniform", {R, B}, {{B}, {Y, B}, {P, B}}, {{N2, S}, {N3, S}, {S, N1}}},
        Decision_Case{"R3_N2_Uniform", {R, B}, {{G, B}, {B}, {P, B}}, {{N1, S}, {N3, S}, {S, N2}}},
        Decision_Case{"R4_N3_Uniform", {R, B}, {{G, B}, {Y, B}, {B}}, {{N1, S}, {N2, S}, {S, N3}}},
        Decision_Case{"R5_Second_Match", {R, B}, {{G, B}, {Y, B}, {P, B}, {R}}, {{N2, S}, {N3, S}, {S, N1}}},
        Decision_Case{"R6_Bottom_N1", {R, W, B}, {{R, G, B}, {Y, C, B}, {P, O, B}}, {{N1, S}, {N3, S}, {S, N2}}},
        Decision_Case{"R7_Bottom_N2", {R, W, B}, {{Y, G, B}, {R, C, B}, {P, O, B}}, {{N1, S}, {N2, S}, {S, N3}}},
        Decision_Case{"R8_Bottom_N3", {R, W, B}, {{Y, G, B}, {P, C, B}, {R, O, B}}, {{N1, S}, {N3, S}, {S, N2}}},
        Decision_Case{"R9_Otherwise", {R, W, B}, {{Y, G, B}, {P, C, B}, {K, O, B}}, {{N1, S}, {N2, S}, {N3, S}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Nothing, Decisions,
    ::testing::Values(
        Decision_Case{"No_Match", {B}, {{G}, {R, Y}}, {}},
        Decision_Case{"Four_Matches", {R, B}, {{B}, {G, B}, {Y, B}, {P, B}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Timing, ABusyTileIsLastFreedWhenItsLastChipIsDown) {
    // Five chips 0.1 s apart after the first 0.1 s, each jumping 0.75 s.
    EXPECT_DOUBLE_EQ(game::rules::Transfer_Seconds(5, 0.1f, 0.75f), double(0.1f) * 5 + double(0.75f));
    // Ten chips vanishing 0.1 s apart, each shrinking for 0.1 s.
    EXPECT_DOUBLE_EQ(game::rules::Vanish_Seconds(10, 0.1f, 0.1f), double(0.1f) * 9 + double(0.1f));
}

TEST(Is_Open, OnlyAnEmptyQuietUnlockedTileTakesAStack) {
    EXPECT_TRUE(game::rules::Is_Open(false, false, false, false));
    EXPECT_FALSE(game::rules::Is_Open(true, false, false, false));
    EXPECT_FALSE(game::rules::Is_Open(false, true, false, false));
    EXPECT_FALSE(game::rules::Is_Open(false, false, true, false));
    EXPECT_FALSE(game::rules::Is_Open(false, false, false, true));
}

}  // namespace
