#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/board/BoardFixture.h"

using board_testing::BoardFixture;
using game::Chip_Color;
using Pile = std::vector<int>;

namespace {

// Colours by number: R 1, B 2, W 3, Y 4, G 5, P 6, U 7 (purple), C 8, O 9, K 10.
constexpr int R = 1, B = 2, W = 3, Y = 4, G = 5, P = 6, C = 8, O = 9, K = 10;

std::vector<Chip_Color> As_Colors(const Pile& p) {
    std::vector<Chip_Color> out;
    for (int v : p) out.push_back(Chip_Color(v));
    return out;
}

std::string Tile_Json(int q, int r, const Pile& chips) {
    std::string s =
        "{\"q\": " + std::to_string(q) + ", \"r\": " + std::to_string(r) + ", \"Starting_Chips\": [";
    for (size_t k = 0; k < chips.size(); ++k) s += (k ? ", " : "") + std::to_string(chips[k]);
    return s + "]}";
}

// S is tile 0 at the centre and starts empty; the stack is dropped on it. Tiles 1..3 sit at
// S's first three neighbour places (NE, N, NW), tile 4 at SW. NE-N and N-NW touch, as do
// NW-SW; NE-NW do not.
struct Decision_Case {
    const char* name;
    Pile placed;
    std::vector<Pile> around;    // NE, N, NW, SW (as many as given)
    std::vector<Pile> expected;  // tiles 0.. after everything has come to rest
};

void PrintTo(const Decision_Case& c, std::ostream* os) {
    *os << c.name;
}

std::string Star(const std::vector<Pile>& around) {
    const int places[4][2] = {{1, -1}, {0, -1}, {-1, 0}, {-1, 1}};
    std::string s = "{\"tiles\": [" + Tile_Json(0, 0, {});
    for (size_t i = 0; i < around.size(); ++i) s += ", " + Tile_Json(places[i][0], places[i][1], around[i]);
    return s + "]}";
}

class Decisions : public ::testing::TestWithParam<Decision_Case> {};

TEST_P(Decisions, GatherTheMatchedColourAsTheRuleSays) {
    const auto& c = GetParam();
    BoardFixture b(Star(c.around));
    b.place(0, As_Colors(c.placed));
    b.runToRest();
    ASSERT_EQ(b.tiles.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(b.chips(int(i)), As_Colors(c.expected[i])) << "tile " << i;
    EXPECT_TRUE(b.completions.empty());
}

// Chains are written source -> receiver; N1, N2, N3 are the matching neighbours in order.
INSTANTIATE_TEST_SUITE_P(
    Single, Decisions,
    ::testing::Values(
        // Rule 1, S uniform: N1 -> S.
        Decision_Case{"S_Uniform", {B}, {{G, B}}, {{B, B}, {G}}},
        // Rule 1, no second match and N1 mixed: N1 -> S; the chip lands on S's fourth place.
        Decision_Case{"N1_Mixed", {R, B, B}, {{G, B}}, {{R, B, B, B}, {G}}},
        // Rule 2, N1 uniform: S -> N1.
        Decision_Case{"N1_Uniform", {R, B, B}, {{B, B}}, {{R}, {B, B, B, B}}},
        // Rule 2, S has a second match (the Red of tile 2): S -> N1; then S's Red gathers the
        // neighbour's Red.
        Decision_Case{"S_Has_Second_Match", {R, B}, {{G, B}, {R}}, {{R, R}, {G, B, B}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Double, Decisions,
    ::testing::Values(
        // 1: S uniform: N1 -> S, N2 -> S.
        Decision_Case{"R1_S_Uniform", {B, B}, {{R, B}, {G, B}}, {{B, B, B, B}, {R}, {G}}},
        // 2: N1 uniform: N2 -> S, S -> N1.
        Decision_Case{"R2_N1_Uniform", {R, B}, {{B, B}, {G, B}}, {{R}, {B, B, B, B}, {G}}},
        // 3: N2 uniform: N1 -> S, S -> N2.
        Decision_Case{"R3_N2_Uniform", {R, B}, {{G, B}, {B}}, {{R}, {G}, {B, B, B}}},
        // 4: second match (NW's Red): N1 -> S, S -> N2; then NW's Red joins S.
        Decision_Case{"R4_Second_Match", {R, B}, {{G, B}, {Y, B}, {R}}, {{R, R}, {G}, {Y, B, B, B}, {}}},
        // 5: bottom of S = bottom of N1: N1 -> S, S -> N2.
        Decision_Case{"R5_Bottom_N1", {R, W, B}, {{R, G, B}, {Y, B}}, {{R, W}, {R, G}, {Y, B, B, B}}},
        // 6: bottom of S = bottom of N2: N2 -> S, S -> N1.
        Decision_Case{"R6_Bottom_N2", {R, W, B}, {{Y, G, B}, {R, P, B}}, {{R, W}, {Y, G, B, B, B}, {R, P}}},
        // 7: otherwise: N1 -> S, N2 -> S.
        Decision_Case{"R7_Otherwise", {R, W, B}, {{Y, G, B}, {P, C, B}}, {{R, W, B, B, B}, {Y, G}, {P, C}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Triple, Decisions,
    ::testing::Values(
        // 1: S uniform: everything to S.
        Decision_Case{"R1_S_Uniform", {B}, {{G, B}, {Y, B}, {P, B}}, {{B, B, B, B}, {G}, {Y}, {P}}},
        // 2: N1 uniform: N2 -> S, N3 -> S, S -> N1.
        Decision_Case{"R2_N1_Uniform", {R, B}, {{B}, {Y, B}, {P, B}}, {{R}, {B, B, B, B}, {Y}, {P}}},
        // 3: N2 uniform: N1 -> S, N3 -> S, S -> N2.
        Decision_Case{"R3_N2_Uniform", {R, B}, {{G, B}, {B}, {P, B}}, {{R}, {G}, {B, B, B, B}, {P}}},
        // 4: N3 uniform: N1 -> S, N2 -> S, S -> N3.
        Decision_Case{"R4_N3_Uniform", {R, B}, {{G, B}, {Y, B}, {B}}, {{R}, {G}, {Y}, {B, B, B, B}}},
        // 5: second match (SW's Red): N2 -> S, N3 -> S, S -> N1; then SW's Red joins S.
        Decision_Case{"R5_Second_Match",
                      {R, B},
                      {{G, B}, {Y, B}, {P, B}, {R}},
                      {{R, R}, {G, B, B, B, B}, {Y}, {P}, {}}},
        // 6: bottom of S = bottom of N1: N1 -> S, N3 -> S, S -> N2.
        Decision_Case{"R6_Bottom_N1",
                      {R, W, B},
                      {{R, G, B}, {Y, C, B}, {P, O, B}},
                      {{R, W}, {R, G}, {Y, C, B, B, B, B}, {P, O}}},
        // 7: bottom of S = bottom of N2: N1 -> S, N2 -> S, S -> N3.
        Decision_Case{"R7_Bottom_N2",
                      {R, W, B},
                      {{Y, G, B}, {R, C, B}, {P, O, B}},
                      {{R, W}, {Y, G}, {R, C}, {P, O, B, B, B, B}}},
        // 8: bottom of S = bottom of N3: N1 -> S, N3 -> S, S -> N2.
        Decision_Case{"R8_Bottom_N3",
                      {R, W, B},
                      {{Y, G, B}, {P, C, B}, {R, O, B}},
                      {{R, W}, {Y, G}, {P, C, B, B, B, B}, {R, O}}},
        // 9: otherwise: everything to S.
        Decision_Case{"R9_Otherwise",
                      {R, W, B},
                      {{Y, G, B}, {P, C, B}, {K, O, B}},
                      {{R, W, B, B, B, B}, {Y, G}, {P, C}, {K, O}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Merge, FourMatchingNeighboursMoveNothing) {
    const std::vector<Pile> around = {{G, B}, {Y, B}, {P, B}, {C, B}};
    BoardFixture b(Star(around));
    b.place(0, {B});
    b.runToRest();
    EXPECT_EQ(b.chips(0), As_Colors({B}));
    for (size_t i = 0; i < around.size(); ++i) EXPECT_EQ(b.chips(int(i + 1)), As_Colors(around[i]));
    EXPECT_TRUE(b.soundTimes("Chip_Jumping").empty());
}

TEST(Merge, NoMatchingNeighbourMovesNothingAndDoesNotComplete) {
    BoardFixture b(board_testing::Strip({{}, {R}}));
    b.place(0, std::vector<Chip_Color>(10, Chip_Color::Blue));
    b.runToRest();
    EXPECT_EQ(b.chips(0).size(), 10u);
    EXPECT_TRUE(b.completions.empty());
    EXPECT_EQ(b.levels->Current_Level_Score, 0);
}

TEST(Merge, MovedChipsLandAboveTheReceiversPile) {
    BoardFixture b(Star({{G, B, B}}));
    b.place(0, {R, B, B});
    b.runToRest();
    ASSERT_EQ(b.chips(0), As_Colors({R, B, B, B, B}));
    const float gap = b.tiles[0]->get_Chips_Gap();
    for (size_t k = 0; k < 5; ++k) {
        auto& t = b.tiles[0]->Chips[k]->transform();
        EXPECT_NEAR(t.localPosition().y, gap * 0.5f * float(k + 2), 1e-6f) << "chip " << k;
        EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-6f);
        EXPECT_NEAR(t.localPosition().z, 0.0f, 1e-6f);
        EXPECT_TRUE(t.object().parent() == &b.tiles[0]->gameObject());
    }
    // The first moved chip rests at 2.5 chip gaps, on top of the three placed ones.
    EXPECT_NEAR(b.tiles[0]->Chips[3]->transform().localPosition().y, 2.5f * gap, 1e-6f);
    EXPECT_EQ(b.tiles[0]->get_Total_Top_Chips(), 4);
    EXPECT_EQ(b.tiles[1]->get_Total_Top_Chips(), 1);
}

TEST(Merge, FiveChipTransferJumpsChipByChipAndKeepsTheReceiverBusyUntilTheLastLands) {
    BoardFixture b(Star({{G, B, B, B, B, B}}));
    const double t0 = b.now();
    b.place(0, {B});
    // Listed on the receiver at once; only the motion takes time.
    EXPECT_EQ(b.chips(0).size(), 6u);
    EXPECT_TRUE(b.tiles[0]->Chips_Are_Being_Vanished);
    b.world.runFor(1.25 - 1.5 / 60);
    EXPECT_TRUE(b.tiles[0]->Chips_Are_Being_Vanished);
    b.world.runFor(2.0 / 60);
    EXPECT_FALSE(b.tiles[0]->Chips_Are_Being_Vanished);

    const auto jumps = b.soundTimes("Chip_Jumping");
    ASSERT_EQ(jumps.size(), 5u);
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(jumps[k] - t0, 0.1 * double(k + 1), 1.01 / 60) << "jump " << k;
}

TEST(Merge, ChecksNextToABusyTileWaitInHalfSecondSteps) {
    // Tile 1 receives from tile 0 for 0.85 s; the drop on tile 2 meanwhile must wait for it,
    // retrying at 0.5 s (still busy) and 1.0 s (quiet), when tile 3's Red jumps over.
    BoardFixture b(board_testing::Strip({{G}, {}, {}, {Y, R}}));
    const double t0 = b.now();
    b.place(1, {G});
    b.place(2, {R});
    b.world.runFor(0.95);
    EXPECT_EQ(b.chips(2), As_Colors({R}));
    b.runToRest();
    EXPECT_EQ(b.chips(1), As_Colors({G, G}));
    EXPECT_EQ(b.chips(2), As_Colors({R, R}));
    EXPECT_EQ(b.chips(3), As_Colors({Y}));
    const auto jumps = b.soundTimes("Chip_Jumping");
    ASSERT_EQ(jumps.size(), 2u);
    EXPECT_NEAR(jumps[0] - t0, 0.1, 1.01 / 60);
    EXPECT_NEAR(jumps[1] - t0, 1.1, 1.01 / 60);
}

TEST(Merge, CascadeRunsAlongTheTilesEachMoveUncovers) {
    BoardFixture b(board_testing::Strip({{O, P}, {P, G}, {G, Y}, {}}));
    b.place(3, {Y});
    b.runToRest();
    EXPECT_EQ(b.board(), (std::vector<std::vector<Chip_Color>>{As_Colors({O}), As_Colors({P, P}),
                                                               As_Colors({G, G}), As_Colors({Y, Y})}));
}

TEST(Merge, ChipsReceivedByAnEmptiedTileMakeItOccupied) {
    BoardFixture b(board_testing::Strip({{R, B}, {}}));
    b.tiles[1]->Add_New_Chips(b.tiles[0]->PlaceYourChipsHere(), nullptr);
    EXPECT_TRUE(b.tiles[1]->ChipsPlaced);
    EXPECT_EQ(b.grid->ReturnEmptyCells(), 0);
    b.runToRest();
    EXPECT_EQ(b.chips(1), As_Colors({B}));
}

TEST(Merge, EmptyTransferEndsTheChainWithoutMarkingTheReceiver) {
    BoardFixture b(board_testing::Strip({{}, {}}));
    bool continued = false;
    b.tiles[1]->Add_New_Chips(b.tiles[0]->PlaceYourChipsHere(), [&] { continued = true; });
    EXPECT_FALSE(b.tiles[1]->Chips_Are_Being_Vanished);
    b.runToRest();
    EXPECT_FALSE(continued);
}

}  // namespace
