/*
 * Builds small boards from JSON text or colour lists and checks how tiles set up, unlock, take a
 * hammer and turn their labels. Tests reach tiles through b.tiles by their place in the list,
 * raise events on b.hub or drop chips with b.place, then read piles, score and recorded sounds.
 * Moves and vanishing take simulated time, so those tests call runFor or runToRest before looking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/Transform.h"
#include "tests/board/BoardFixture.h"

using board_testing::BoardFixture;
using game::Chip_Color;

namespace {

// Colour codes as the board JSON writes them; piles given to Strip and place use the same numbers.
constexpr int R = 1, B = 2, G = 5;

std::string Label_Of(const game::Chip* chip) {
    return chip->gameObject().getComponentInChildren<pf::WorldText>(true)->text;
}

TEST(TileSetUp, StartingChipsArePiledBottomFirstAndCounted) {
    BoardFixture b(R"({"tiles": [{"q": 0, "r": 0, "Starting_Chips": [1, 2, 2]}, {"q": 1, "r": 0}]})");
    auto* t = b.tiles[0];
    EXPECT_EQ(b.chips(0), BoardFixture::colors({R, B, B}));
    EXPECT_EQ(t->get_Total_Chips(), 3);
    EXPECT_EQ(t->get_Top_Chip_Color(), Chip_Color::Blue);
    EXPECT_EQ(t->get_Total_Top_Chips(), 2);
    EXPECT_TRUE(t->ChipsPlaced);
    EXPECT_EQ(Label_Of(t->Chips.back()), "2");
    const float gap = t->get_Chips_Gap();
    // Chip k is expected at (1 + k / 2) gaps: the bottom chip at 1 gap, the third at 1 + 2 / 2 = 2
    // gaps.
    const float heights[] = {1.0f, 1.5f, 2.0f};
    for (size_t k = 0; k < 3; ++k) {
        const auto& tr = t->Chips[k]->transform();
        EXPECT_NEAR(tr.localPosition().y, heights[k] * gap, 1e-6f);
        EXPECT_NEAR(tr.localScale().x, 0.5f, 1e-6f);
        EXPECT_TRUE(tr.object().parent() == &t->gameObject());
    }
    auto* empty = b.tiles[1];
    EXPECT_FALSE(empty->ChipsPlaced);
    EXPECT_EQ(empty->get_Top_Chip_Color(), Chip_Color::None);
    EXPECT_EQ(empty->get_Total_Chips(), 0);
}

// The six values all differ, so a getter wired to the wrong field shows up as a mismatch.
TEST(TileSetUp, TilesCopyTheirBoardsTuning) {
    game::Chips_Data tuning;
    tuning.Chips_Gap = 0.05f;
    tuning.MinNumberOfChipStack_ForCompleteStack = 7;
    tuning.Chips_Jump_Time = 0.5f;
    tuning.Multiple_Chips_Jump_Time_Gap = 0.2f;
    tuning.Vanishing_Time = 0.3f;
    tuning.Vanishing_Time_Delay = 0.4f;
    BoardFixture b(board_testing::Strip({{}}), tuning);
    auto* t = b.tiles[0];
    EXPECT_FLOAT_EQ(t->get_Chips_Gap(), 0.05f);
    EXPECT_EQ(t->get_MinChipsAmount_ForScoring(), 7);
    EXPECT_FLOAT_EQ(t->get_Jump_Duration(), 0.5f);
    EXPECT_FLOAT_EQ(t->get_Jump_Gap(), 0.2f);
    EXPECT_FLOAT_EQ(t->get_Vanishing_Time(), 0.3f);
    EXPECT_FLOAT_EQ(t->get_Vanishing_Time_Delay(), 0.4f);
}

// Neighbour places around the centre in the documented order, listed scrambled in the file.
TEST(TileSetUp, NeighboursAreTheAdjacentHexagonsCounterClockwiseFromNorthEast) {
    BoardFixture b(R"({"tiles": [
        {"q": 0, "r": 1}, {"q": 0, "r": 0}, {"q": -1, "r": 0}, {"q": 1, "r": 0},
        {"q": 1, "r": -1}, {"q": -1, "r": 1}, {"q": 0, "r": -1}, {"q": 2, "r": -1}]})");
    auto* centre = b.tiles[1];
    std::vector<std::pair<int, int>> order;
    // Repeats the q and r of the JSON entries by index, since b.tiles keeps the file's order;
    // change both together.
    const int qs[] = {0, 0, -1, 1, 1, -1, 0, 2}, rs[] = {1, 0, 0, 0, -1, 1, -1, -1};
    for (auto& n : centre->Neighboring_Cells) {
        const int i = b.indexOf(n.get());
        order.emplace_back(qs[i], rs[i]);
    }
    // These are file entries 4, 6, 2, 5, 0 and 3. Entry 7 at (2, -1) lies two steps from the
    // centre and must not appear.
    const std::vector<std::pair<int, int>> expected = {{1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 0}};
    EXPECT_EQ(order, expected);
    // (2, -1) touches NE (1, -1) and SE (1, 0) only.
    EXPECT_EQ(b.tiles[7]->Neighboring_Cells.size(), 2u);
}

struct Look_Case {
    const char* name;
    bool ad;
    bool scoreLocked;
    bool visual, adVisual, scoreVisual;
};
// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// failures instead of raw bytes.
void PrintTo(const Look_Case& c, std::ostream* os) {
    *os << c.name;
}

class Looks : public ::testing::TestWithParam<Look_Case> {};

TEST_P(Looks, LocksShowTheirVisuals) {
    const auto& c = GetParam();
    std::string tile = R"({"q": 0, "r": 0, "IsAdBased": )" + std::string(c.ad ? "true" : "false") +
                       R"(, "IsScoreBased": )" + (c.scoreLocked ? "true" : "false") +
                       R"(, "ScoreToUnlock": 20})";
    BoardFixture b("{\"tiles\": [" + tile + "]}");
    auto* t = b.tiles[0];
    EXPECT_EQ(t->Visual->activeSelf(), c.visual);
    EXPECT_EQ(t->Visual_AdBased->activeSelf(), c.adVisual);
    EXPECT_EQ(t->Visual_ScoreBased->activeSelf(), c.scoreVisual);
    // Holds for BothLocks too: the label must read 20 even while only the ad lock's visual is
    // active.
    if (c.scoreLocked) {
        EXPECT_EQ(t->Label_ScoreToUnlock->text, "20");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Looks,
                         ::testing::Values(Look_Case{"Open", false, false, true, false, false},
                                           Look_Case{"AdLock", true, false, false, true, false},
                                           Look_Case{"ScoreLock", false, true, false, false, true},
                                           // The score lock waits under the ad lock's place.
                                           Look_Case{"BothLocks", true, true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The starting score of 0 already meets a target of 0, so the lock opens during set-up; the sound
// count guards against opening twice.
TEST(ScoreLock, ZeroScoreToUnlockOpensAtStartWithOneSound) {
    BoardFixture b(R"({"tiles": [{"q": 0, "r": 0, "IsScoreBased": true, "ScoreToUnlock": 0}]})");
    EXPECT_FALSE(b.tiles[0]->IsScoreBased);
    EXPECT_TRUE(b.tiles[0]->Visual->activeSelf());
    EXPECT_FALSE(b.tiles[0]->Visual_ScoreBased->activeSelf());
    EXPECT_EQ(b.soundTimes("GridCellUnlocked").size(), 1u);
}

struct Unlock_Case {
    const char* name;
    int scoreBefore;  // a run of ten then completes
    bool opens;
};
void PrintTo(const Unlock_Case& c, std::ostream* os) {
    *os << c.name;
}

class Unlocks : public ::testing::TestWithParam<Unlock_Case> {};

// The dropped Blue joins the nine on tile 1, which makes a run of ten worth 10 points. From 9 the
// score becomes 19 and the lock holds; from 10 it becomes 20 and opens, so reaching the target
// exactly is enough.
TEST_P(Unlocks, ScoreLockRetestsAfterEachCompletion) {
    const auto& c = GetParam();
    // Tile 2 is locked until 20; a drop on tile 0 completes ten Blues.
    BoardFixture b(
        R"({"tiles": [{"q": 0, "r": 0}, {"q": 1, "r": 0, "Starting_Chips": [5, 2, 2, 2, 2, 2, 2, 2, 2, 2]},
                                 {"q": 5, "r": 0, "IsScoreBased": true, "ScoreToUnlock": 20}]})",
        game::Chips_Data{}, c.scoreBefore);
    // The score alone opens nothing: the lock looks again only when a run completes.
    EXPECT_TRUE(b.tiles[2]->IsScoreBased);
    b.place(0, {B});
    b.runToRest();
    ASSERT_EQ(b.completions.size(), 1u);
    EXPECT_EQ(b.levels->Current_Level_Score, c.scoreBefore + 10);
    EXPECT_EQ(b.tiles[2]->IsScoreBased, !c.opens);
    EXPECT_EQ(b.tiles[2]->Visual_ScoreBased->activeSelf(), !c.opens);
    EXPECT_EQ(b.soundTimes("GridCellUnlocked").size(), c.opens ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Scores, Unlocks,
                         ::testing::Values(Unlock_Case{"NineteenStaysLocked", 9, false},
                                           Unlock_Case{"TwentyOpens", 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tiles 0 and 1 touch, as do 2 and 3, and q = 2 is left out to keep the pairs apart. Tile 0 sees
// only a locked tile, tile 2 only one with a chip.
TEST(Tile, LockedNeighbourCountsAsEmpty) {
    BoardFixture b(R"({"tiles": [{"q": 0, "r": 0, "Starting_Chips": [2]}, {"q": 1, "r": 0, "IsAdBased": true},
                                 {"q": 3, "r": 0, "Starting_Chips": [2]}, {"q": 4, "r": 0, "Starting_Chips": [1]}]})");
    EXPECT_TRUE(b.tiles[0]->Check_for_EmptyNeighbors());
    EXPECT_FALSE(b.tiles[2]->Check_for_EmptyNeighbors());
}

TEST(Tile, HammerFlattensTheWholePileAfterTheKnifeArrivesAndScoresNothing) {
    BoardFixture b(board_testing::Strip({{R, R, G, G, B, B, B}, {}}));
    const double t0 = b.now();
    b.hub->HammerUsed(b.tiles[0]);
    b.world.runFor(1.1);
    EXPECT_EQ(b.chips(0).size(), 7u);
    b.runToRest();
    EXPECT_TRUE(b.chips(0).empty());
    EXPECT_FALSE(b.tiles[0]->ChipsPlaced);
    EXPECT_EQ(b.levels->Current_Level_Score, 0);
    EXPECT_TRUE(b.completions.empty());
    const auto flat = b.soundTimes("Chip_Vanishing");
    ASSERT_EQ(flat.size(), 7u);
    // Chip k is due 1.3 + 0.1 k seconds after the strike, the seventh at 1.9 s, which is why the
    // pile is still whole at 1.1 s. The tolerance is just over a sixtieth of a second.
    for (size_t k = 0; k < 7; ++k) EXPECT_NEAR(flat[k] - t0, 1.2 + 0.1 * double(k) + 0.1, 1.01 / 60);
    // The other tile was not struck.
    EXPECT_TRUE(b.chips(1).empty());
}

// The Blue on top of tile 1 must still move onto the Blue dropped on tile 0, although tile 0's
// component is disabled.
TEST(Tile, AfterAPassTilesAreDisabledButStillMerge) {
    BoardFixture b(board_testing::Strip({{}, {G, B}}));
    b.hub->MissionPass();
    EXPECT_FALSE(b.tiles[0]->enabled());
    b.place(0, {B});
    b.runToRest();
    EXPECT_EQ(b.chips(0), BoardFixture::colors({B, B}));
}

TEST(Labels, TopLabelsTurnWithTheBoard) {
    BoardFixture b(board_testing::Strip({{R, B}, {}}));
    auto& parent = b.grid->Grid_Tiles_Parent->transform();
    parent.setRotation(pf::quatFromEuler({0, 30, 0}));
    b.hub->GridRotated();
    const glm::quat q = parent.rotation();
    // glm::quat takes w first, so the board's y part lands in z: a pure turn (w, 0, y, 0) becomes
    // (w, 0, 0, y) for the label.
    const glm::quat expected = glm::normalize(glm::quat(q.w, q.x, 0, q.y));
    const auto& label =
        b.tiles[0]->Chips.back()->gameObject().getComponentInChildren<pf::WorldText>()->transform();
    // q and -q are the same rotation, so only the size of the dot product counts; 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(label.localRotation(), expected)), 1.0f, 1e-5f);
    // The lower chip's label is left alone.
    const auto& lower =
        b.tiles[0]->Chips.front()->gameObject().getComponentInChildren<pf::WorldText>()->transform();
    EXPECT_NEAR(std::abs(lower.localRotation().w), 1.0f, 1e-6f);
}

TEST(Labels, AlignmentProblemsAreLoggedAndSkipped) {
    BoardFixture b(board_testing::Strip({{R}, {B}, {}}));
    b.world.log().clear();
    // A tile without chips does nothing at all.
    b.hub->GridRotated();
    EXPECT_TRUE(b.world.log().lines().empty());

    // Top chip without labels.
    b.world.destroy(b.tiles[0]->Chips.back()->gameObject().find("Label"));
    // The empty tile 2 must add no line. Tiles are called one at a time from here, because a raise
    // on the hub would make tile 0 log again and upset the counts.
    b.tiles[2]->OnGridRotated();
    b.tiles[0]->OnGridRotated();
    EXPECT_EQ(b.world.log().count("No Text components found in children of the last chip."), 1u);

    // Top chip gone.
    b.world.destroy(b.tiles[1]->Chips.back()->gameObject());
    // The pile still lists the destroyed chip, so the tile has to notice the dead entry before it
    // looks for a label.
    b.tiles[1]->OnGridRotated();
    EXPECT_EQ(b.world.log().count("Last chip is null."), 1u);
}

}  // namespace
