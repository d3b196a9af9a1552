#include <gtest/gtest.h>

#include <vector>

#include "tests/board/BoardFixture.h"

using board_testing::BoardFixture;
using game::Chip_Color;

namespace {

constexpr int R = 1, B = 2, G = 5;

std::vector<int> Pile_Of(int bottom, int color, int n) {
    std::vector<int> v{bottom};
    v.insert(v.end(), size_t(n), color);
    return v;
}

struct Run_Case {
    const char* name;
    int gathered;  // length of the Blue run on the receiver after the merge
    bool vanishes;
};
void PrintTo(const Run_Case& c, std::ostream* os) {
    *os << c.name;
}

class RunLengths : public ::testing::TestWithParam<Run_Case> {};

// One Blue dropped next to Green + (n-1) Blues: the Blues gather on the drop, which is then
// tested against the completion length 10.
TEST_P(RunLengths, ARunVanishesWholeOnceItReachesTheCompletionLength) {
    const auto& c = GetParam();
    BoardFixture b(board_testing::Strip({{}, Pile_Of(G, B, c.gathered - 1)}));
    b.place(0, {B});
    const double mergeEnds = b.now() + 0.1 * (c.gathered - 1) + 0.75;
    b.runToRest();
    EXPECT_EQ(b.chips(1), BoardFixture::colors({G}));
    if (!c.vanishes) {
        EXPECT_EQ(b.chips(0).size(), size_t(c.gathered));
        EXPECT_TRUE(b.completions.empty());
        EXPECT_EQ(b.levels->Current_Level_Score, 0);
        EXPECT_TRUE(b.soundTimes("Chip_Vanishing").empty());
        return;
    }
    EXPECT_TRUE(b.chips(0).empty());
    EXPECT_FALSE(b.tiles[0]->ChipsPlaced);
    EXPECT_EQ(b.levels->Current_Level_Score, c.gathered);
    const auto shrinks = b.soundTimes("Chip_Vanishing");
    ASSERT_EQ(shrinks.size(), size_t(c.gathered));
    for (size_t j = 0; j < shrinks.size(); ++j)
        EXPECT_NEAR(shrinks[j] - mergeEnds, 0.1 * double(j), 1.01 / 60);
    ASSERT_EQ(b.completions.size(), 1u);
    EXPECT_EQ(b.completions[0].color, Chip_Color::Blue);
    EXPECT_EQ(b.completions[0].amount, c.gathered);
    EXPECT_EQ(b.completions[0].tile, 0);
    EXPECT_NEAR(b.completions[0].at - mergeEnds, 0.1 * (c.gathered - 1) + 0.1, 1.01 / 60);
    // The vanished chips are gone from the scene, not just from the list.
    EXPECT_TRUE(b.tiles[0]->gameObject().getComponentsInChildren<game::Chip>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(Lengths, RunLengths,
                         ::testing::Values(Run_Case{"Nine", 9, false}, Run_Case{"Ten", 10, true},
                                           Run_Case{"Twelve", 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Completion, VanishingTopChipFirstAndScoreAddedWhenItStarts) {
    BoardFixture b(board_testing::Strip({{}, Pile_Of(G, B, 9)}));
    b.place(0, {B});
    const pf::Ref<pf::Object> top = b.tiles[0]->Chips.back()->gameObject().ref();
    const pf::Ref<pf::Object> bottom = b.tiles[0]->Chips.front()->gameObject().ref();
    b.world.runFor(0.9 + 0.75 + 0.5 / 60);  // merge done, vanishing under way
    EXPECT_EQ(b.levels->Current_Level_Score, 10);
    EXPECT_TRUE(b.tiles[0]->Chips_Are_Being_Vanished);
    EXPECT_TRUE(b.chips(0).empty());  // listed off at once
    b.world.runFor(0.15);
    EXPECT_FALSE(top);
    EXPECT_TRUE(bottom);
    EXPECT_EQ(b.tiles[0]->gameObject().getComponentsInChildren<game::Chip>(true).size(), 9u);
}

TEST(Completion, UncoveredChipsMergeAgainAndTheAnnouncementFollowsTheNewCheck) {
    // Tile 2 holds Red, Red, Blue x 9. The drop Red, Blue on tile 1 hands its Blue over (tile 0's
    // Red is a second match), tile 2 completes once tile 1 is quiet, and its uncovered Reds
    // then gather with tile 1's.
    BoardFixture b(board_testing::Strip({{R}, {}, {R, R, B, B, B, B, B, B, B, B, B}}));
    bool receiverBusyAtAnnouncement = false;
    b.hub->OnChipStackComplete.subscribe(nullptr, [&](Chip_Color, int32_t, game::Grid_Tile*) {
        receiverBusyAtAnnouncement = b.tiles[2]->Chips_Are_Being_Vanished;
    });
    b.place(1, {R, B});
    b.runToRest();
    ASSERT_EQ(b.completions.size(), 1u);
    EXPECT_EQ(b.completions[0].amount, 10);
    EXPECT_EQ(b.completions[0].tile, 2);
    EXPECT_TRUE(receiverBusyAtAnnouncement);
    EXPECT_EQ(b.chips(0), BoardFixture::colors({}));
    EXPECT_EQ(b.chips(1), BoardFixture::colors({}));
    EXPECT_EQ(b.chips(2), BoardFixture::colors({R, R, R, R}));
    EXPECT_EQ(b.levels->Current_Level_Score, 10);
}

TEST(Completion, AMergeFollowedByACompletionLogsNoWarning) {
    // The Blues gather on the drop and vanish there; meanwhile a second drop makes every tile
    // turn its count label, the vanishing one included.
    BoardFixture b(board_testing::Strip({{}, Pile_Of(G, B, 9), {}, {}}));
    b.world.log().clear();
    b.place(0, {B});
    b.world.runFor(0.9 + 0.75 + 0.25);  // the run is vanishing
    ASSERT_TRUE(b.tiles[0]->Chips_Are_Being_Vanished);
    b.place(3, {R});
    b.runToRest();
    ASSERT_EQ(b.completions.size(), 1u);
    for (const auto& l : b.world.log().lines()) EXPECT_EQ(l.level, pf::LogLevel::Info) << l.text;
}

TEST(Completion, TestWaitsWhileANeighbourIsStillReceiving) {
    // Tile 1 has ten Blues and tile 2 is receiving from tile 3 for 0.85 s when tile 1 tests.
    BoardFixture b(board_testing::Strip({{}, Pile_Of(G, B, 10), {}, {G}}));
    b.tiles[1]->Chips.erase(b.tiles[1]->Chips.begin());  // drop the Green: ten Blues
    b.tiles[1]->Calculate_Total_Top_Chips();
    b.place(2, {G});
    const double t0 = b.now();
    b.tiles[1]->Check_If_MinimumChip_ThresholdReached();
    EXPECT_FALSE(b.tiles[1]->Chips_Are_Being_Vanished);
    b.runToRest();
    ASSERT_EQ(b.soundTimes("Chip_Vanishing").size(), 10u);
    EXPECT_NEAR(b.soundTimes("Chip_Vanishing")[0] - t0, 1.0, 1.01 / 60);
}

TEST(Completion, EmptyTileNeverStartsAVanishingEvenWithAZeroLength) {
    game::Chips_Data tuning;
    tuning.MinNumberOfChipStack_ForCompleteStack = 0;
    BoardFixture b(board_testing::Strip({{B, B}, {}}), tuning);
    b.tiles[0]->Chips.clear();
    b.tiles[0]->Calculate_Total_Top_Chips();
    b.tiles[0]->Check_If_MinimumChip_ThresholdReached();
    EXPECT_FALSE(b.tiles[0]->Chips_Are_Being_Vanished);
    b.runToRest();
    EXPECT_TRUE(b.completions.empty());
}

}  // namespace
