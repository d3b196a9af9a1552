/*
 * Tests when the grid controller reports a failed level and what its counts of colours and open
 * tiles return. Failure is looked at on a timer every half second: a tick fails the level when no
 * tile is open and no chips are still on the move. The tests therefore step the world to just
 * before and just after a tick. Strip boards keep a tile's neighbours to the ones beside it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/board/BoardFixture.h"

using board_testing::BoardFixture;
using game::Chip_Color;

namespace {

constexpr int R = 1, B = 2, Y = 4, G = 5;

TEST(Failure, FullBoardFailsAtTheNextTickAndOnlyOnce) {
    // One occupied tile and two locked ones: a locked tile does not count as open, so the board is
    // full from the start.
    BoardFixture b(R"({"tiles": [{"q": 0, "r": 0, "Starting_Chips": [2]}, {"q": 1, "r": 0, "IsAdBased": true},
                                 {"q": 2, "r": 0, "IsScoreBased": true, "ScoreToUnlock": 50}]})");
    b.world.runFor(0.4);
    EXPECT_EQ(b.failures, 0);
    b.world.runFor(0.2);
    EXPECT_EQ(b.failures, 1);
    // The timer has stopped: even with the ending guard lifted nothing fails again.
    b.hub->MissionEnded = false;
    b.world.runFor(3);
    EXPECT_EQ(b.failures, 1);
}

TEST(Failure, DropThatEmptiesANeighbourKeepsTheLevelAlive) {
    BoardFixture b(board_testing::Strip({{G}, {}}));
    b.place(1, {G});
    // Green moves onto the drop and frees tile 0, so several ticks pass without a failure.
    b.world.runFor(3);
    EXPECT_EQ(b.failures, 0);
    EXPECT_EQ(b.grid->ReturnEmptyCells(), 1);
}

TEST(Failure, DropOnTheLastOpenTileThatMergesNothingFails) {
    BoardFixture b(board_testing::Strip({{R}, {}}));
    b.place(1, {B});
    b.world.runFor(0.55);
    EXPECT_EQ(b.failures, 1);
}

TEST(Failure, WaitsWhileChipsAreStillFlying) {
    // No tile is open once Green jumps from tile 0 onto the drop, but the receiver is busy
    // for 0.85 s: the 0.5 s tick passes, the 1.0 s tick fails.
    BoardFixture b(board_testing::Strip({{R, G}, {}}));
    double failedAt = -1;
    b.hub->OnMissionFail.subscribe(nullptr, [&] { failedAt = b.now(); });
    const double t0 = b.now();
    b.place(1, {G});
    b.world.runFor(0.9);
    EXPECT_EQ(b.failures, 0);
    b.world.runFor(0.2);
    EXPECT_EQ(b.failures, 1);
    EXPECT_NEAR(failedAt - t0, 1.0, 1.01 / 60);
}

TEST(Failure, BoardWithoutTilesFailsAtTheFirstTick) {
    testing_game::PP_Scope pp;
    testing_support::Harness h;
    pp.bind(*h.store);
    game::Game_Controller* hub = nullptr;
    {
        // Built by hand, since the layout loader refuses an empty tile list.
        pf::World::BuildScope scope(h.world);
        hub = &h.world.createObject("Game_Controller").addComponent<game::Game_Controller>();
        h.world.createObject("Board").addComponent<game::Grid_Controller>();
    }
    int failures = 0;
    hub->OnMissionFail.subscribe(nullptr, [&] { ++failures; });
    h.world.runFor(0.45);
    EXPECT_EQ(failures, 0);
    h.world.runFor(0.1);
    EXPECT_EQ(failures, 1);
}

TEST(Census, ColoursOnTheBoardInOrderOfFirstAppearance) {
    BoardFixture b(board_testing::Strip({{R, B}, {}, {G, R}}));
    EXPECT_EQ(b.grid->TypesOf_ChipsColors_Used(), BoardFixture::colors({R, B, G}));
}

TEST(Census, TopColoursOfOccupiedTilesNextToAnEmptyOne) {
    // Tile 0 is boxed in by tile 1; tiles 1 and 3 border empty tiles; tile 5 as well.
    BoardFixture b(board_testing::Strip({{R, B}, {G, Y}, {}, {R, B}, {}, {G, Y}}));
    // The tops are Blue, Yellow, none, Blue, none, Yellow. Tile 0 drops out, tile 1 gives Yellow,
    // tile 3 Blue, and tile 5's Yellow is already listed.
    EXPECT_EQ(b.grid->TypesOf_ChipsColors_WithOpenTiles(), BoardFixture::colors({Y, B}));
}

TEST(Census, EmptyOrBoxedInBoardsGiveEmptyLists) {
    BoardFixture empty(board_testing::Strip({{}, {}}));
    EXPECT_TRUE(empty.grid->TypesOf_ChipsColors_WithOpenTiles().empty());
    EXPECT_TRUE(empty.grid->TypesOf_ChipsColors_Used().empty());
    BoardFixture full(board_testing::Strip({{R}, {B}}));
    EXPECT_TRUE(full.grid->TypesOf_ChipsColors_WithOpenTiles().empty());
}

TEST(Census, OpenTilesAreFreeUnlockedAndNotReceiving) {
    BoardFixture b(R"({"tiles": [{"q": 0, "r": 0}, {"q": 1, "r": 0, "Starting_Chips": [5, 2]},
                                 {"q": 2, "r": 0, "IsAdBased": true}, {"q": 3, "r": 0, "IsScoreBased": true, "ScoreToUnlock": 5},
                                 {"q": 5, "r": 0}]})");
    // The tiles at q 0 and q 5 are open; the two locked ones are not.
    EXPECT_EQ(b.grid->ReturnEmptyCells(), 2);
    b.place(0, {B});  // tile 0 occupied and receiving
    // Tile 1 gives up its Blue but keeps its Green, so only the tile at q 5 is left open.
    EXPECT_EQ(b.grid->ReturnEmptyCells(), 1);
    EXPECT_TRUE(Chip_Color::Blue == b.tiles[0]->get_Top_Chip_Color());
}

}  // namespace
