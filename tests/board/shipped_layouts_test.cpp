// Checks of the board layouts the game ships, read through the real loader and built into real
// tiles, and of how they meet the shipped level goals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Chip_Level_Data.h"
#include "core/PP.h"
#include "platform/content/Content.h"
#include "tests/board/BoardFixture.h"

using board_testing::BoardFixture;
using game::Board_Layout;
using game::Layout_Loader;

namespace {

// The board turns about its centre, so every layout stays inside the radius-3 hexagon the
// board camera is set for, whichever way it faces.
constexpr int Footprint_Radius = 3;

int Hex_Distance(int q, int r) {
    return std::max({std::abs(q), std::abs(r), std::abs(q + r)});
}

bool Locked(const game::Layout_Tile& t) {
    return t.IsAdBased || t.IsScoreBased;
}

// Colours the offering uses at a level with the default tuning.
int Colours_In_Play(int level) {
    const int k =
        game::PP::SpawnMode_Level_StartingChips.Default + level / game::PP::LevelsIntervalForNewChip.Default;
    return std::min(k, game::Chip_Color_Count);
}

std::string Tile_Name(const Board_Layout& l, size_t i) {
    return l.name + " tiles[" + std::to_string(i) + "] (q " + std::to_string(l.tiles[i].q) + ", r " +
           std::to_string(l.tiles[i].r) + ")";
}

// Tiles reachable from the first one that `keep` accepts, walking the neighbours the tiles
// found themselves.
size_t Reachable(const BoardFixture& b, const std::vector<bool>& keep) {
    auto start = std::find(keep.begin(), keep.end(), true);
    if (start == keep.end()) return 0;
    std::vector<bool> seen(keep.size(), false);
    std::vector<size_t> todo{size_t(start - keep.begin())};
    seen[todo[0]] = true;
    size_t count = 0;
    while (!todo.empty()) {
        const size_t i = todo.back();
        todo.pop_back();
        ++count;
        for (auto& n : b.tiles[i]->Neighboring_Cells) {
            const int j = b.indexOf(n.get());
            if (j < 0 || !keep[size_t(j)] || seen[size_t(j)]) continue;
            seen[size_t(j)] = true;
            todo.push_back(size_t(j));
        }
    }
    return count;
}

class ShippedLayouts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto content = pf::Content::standard();
        layouts_ = new std::vector<Board_Layout>(Layout_Loader::Load_All(
            content, std::make_shared<game::Chips_Data>(), std::make_shared<game::Grid_Data>()));
        goals_ = new game::Chip_Level_Data(game::Chip_Level_Data::Load(content));
    }
    static void TearDownTestSuite() {
        delete layouts_;
        delete goals_;
        layouts_ = nullptr;
        goals_ = nullptr;
    }
    static const std::vector<Board_Layout>& layouts() { return *layouts_; }
    static const game::Chip_Level_Data& goals() { return *goals_; }

private:
    static inline std::vector<Board_Layout>* layouts_ = nullptr;
    static inline game::Chip_Level_Data* goals_ = nullptr;
};

TEST_F(ShippedLayouts, EnoughDistinctLayoutsInTheIndex) {
    ASSERT_GE(layouts().size(), 12u);
    std::set<std::string> names;
    for (auto& l : layouts()) EXPECT_TRUE(names.insert(l.name).second) << l.name << " is listed twice";
}

TEST_F(ShippedLayouts, TilesAreUniqueAndInsideTheCameraFootprint) {
    for (auto& l : layouts()) {
        std::set<std::pair<int, int>> seen;
        for (size_t i = 0; i < l.tiles.size(); ++i) {
            EXPECT_TRUE(seen.emplace(l.tiles[i].q, l.tiles[i].r).second) << Tile_Name(l, i) << " repeats";
            EXPECT_LE(Hex_Distance(l.tiles[i].q, l.tiles[i].r), Footprint_Radius) << Tile_Name(l, i);
        }
        EXPECT_LE(l.tiles.size(), 40u) << l.name;
    }
}

// Built into real tiles: every tile has a neighbour, the whole board is one piece, and so are
// its open tiles (chips cannot cross a lock until it opens); locked tiles start empty.
TEST_F(ShippedLayouts, BuiltBoardsAreConnectedAndLocksStartEmpty) {
    for (auto& l : layouts()) {
        SCOPED_TRACE(l.name);
        BoardFixture b(l);
        ASSERT_EQ(b.tiles.size(), l.tiles.size());
        std::vector<bool> all(l.tiles.size(), true), open(l.tiles.size());
        for (size_t i = 0; i < l.tiles.size(); ++i) {
            EXPECT_FALSE(b.tiles[i]->Neighboring_Cells.empty()) << Tile_Name(l, i) << " has no neighbour";
            open[i] = !Locked(l.tiles[i]);
            if (!open[i]) {
                EXPECT_TRUE(b.tiles[i]->Chips.empty()) << Tile_Name(l, i) << " is locked but holds chips";
            }
        }
        EXPECT_EQ(Reachable(b, all), l.tiles.size()) << "the board falls apart";
        EXPECT_EQ(Reachable(b, open), size_t(std::count(open.begin(), open.end(), true)))
            << "the open tiles fall apart";
    }
}

// Layout i plays levels i, i + n, i + 2n, ... (n layouts). A level ends when its jars are full
// and the level score never passes their sum; the score moves by whole completed runs and a
// lock re-tests it only at the next completion, so a lock needs one run's room below the target.
TEST_F(ShippedLayouts, ScoreLocksOpenBeforeEveryLevelThatPlaysThemEnds) {
    const size_t n = layouts().size();
    const int levels = int(goals().Single_Level_Data.size()) + game::Chip_Level_Data::Repeat_Window + int(n);
    for (int level = 0; level < levels; ++level) {
        const Board_Layout& l = layouts()[size_t(level) % n];
        const int target = goals().Level(level).Total_Score();
        for (size_t i = 0; i < l.tiles.size(); ++i)
            if (l.tiles[i].IsScoreBased) {
                EXPECT_LE(l.tiles[i].ScoreToUnlock + l.Chips_Data->MinNumberOfChipStack_ForCompleteStack,
                          target)
                    << Tile_Name(l, i) << " at level index " << level;
            }
    }
}

// Starting chips use only colours the offering already deals at the first level the layout
// plays, so the player can match them.
TEST_F(ShippedLayouts, StartingChipsUseColoursInPlay) {
    for (size_t k = 0; k < layouts().size(); ++k) {
        const Board_Layout& l = layouts()[k];
        const int colours = Colours_In_Play(int(k));
        for (size_t i = 0; i < l.tiles.size(); ++i)
            for (auto c : l.tiles[i].Starting_Chips) EXPECT_LE(int(c), colours) << Tile_Name(l, i);
    }
}

TEST_F(ShippedLayouts, TheFirstLevelsBoardIsOpenAndEmpty) {
    const Board_Layout& first = layouts().front();
    for (size_t i = 0; i < first.tiles.size(); ++i) {
        EXPECT_FALSE(Locked(first.tiles[i])) << Tile_Name(first, i);
        EXPECT_TRUE(first.tiles[i].Starting_Chips.empty()) << Tile_Name(first, i);
    }
}

// A jar that waits for a colour the offering does not deal yet can only fill by luck of the
// board census; every shipped level asks for colours already in play.
TEST_F(ShippedLayouts, LevelGoalsAskForColoursInPlay) {
    const auto& all = goals().Single_Level_Data;
    ASSERT_GE(all.size(), 50u);
    for (size_t level = 0; level < all.size(); ++level) {
        if (all[level].Use_All_Chips) continue;
        for (auto& jar : all[level].Jar)
            for (auto c : jar.Chip_Color)
                EXPECT_LE(int(c), Colours_In_Play(int(level))) << "levels/goals.json: entry " << level;
    }
}

}  // namespace
