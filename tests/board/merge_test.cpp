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

TEST_P(Decisions, TheChainRunsToRestAsTheRulesPicked) {
    const auto& c = GetParam();
    BoardFixture b(Star(c.around));
    b.place(0, As_Colors(c.placed));
    b.runToRest();
    ASSERT_EQ(b.tiles.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(b.chips(int(i)), As_Colors(c.expected[i])) << "tile " << i;
    EXPECT_TRUE(b.completions.empty());
}

// Which transfers the table picks is tested on the rules themselves (tests/board/rules); these
// cases check that the board runs the picked chain to the end: each transfer in turn, then the
// checks of every tile of the chain, which gather the colour the first move uncovered.
INSTANTIATE_TEST_SUITE_P(
    Chains, Decisions,
    ::testing::Values(
        // Single, second match: S -> N1; then S's Red gathers the neighbour's Red.
        Decision_Case{"Single_Second_Match", {R, B}, {{G, B}, {R}}, {{R, R}, {G, B, B}, {}}},
        // Double, second match: N1 -> S, S -> N2; then NW's Red joins S.
        Decision_Case{"Double_Second_Match", {R, B}, {{G, B}, {Y, B}, {R}}, {{R, R}, {G}, {Y, B, B, B}, {}}},
        // Double, shared bottom: N2 -> S, S -> N1.
        Decision_Case{"Double_Bottom_N2", {R, W, B}, {{Y, G, B}, {R, P, B}}, {{R, W}, {Y, G, B, B, B}, {R, P}}},
        // Triple, second match: N2 -> S, N3 -> S, S -> N1; then SW's Red joins S.
        Decision_Case{"Triple_Second_Match",
                      {R, B},
                      {{G, B}, {Y, B}, {P, B}, {R}},
                      {{R, R}, {G, B, B, B, B}, {Y}, {P}, {}}},
        // Triple, otherwise: everything to S.
        Decision_Case{"Triple_Otherwise",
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
