// The bots' planning on boards made here: the expert against the greedy bot, its use of the
// power-ups, and the planning copy's rules (tests/app checks the copy against the real board).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bots/Bot.h"
#include "bots/Bot_Board.h"
#include "bots/Bot_Expert.h"

namespace {

using game::Bot_Board;
using game::Bot_View;

std::vector<std::vector<int>> Piles(const Bot_Board& b) {
    std::vector<std::vector<int>> out;
    for (const auto& t : b.tiles) out.emplace_back(t.chips.begin(), t.chips.end());
    return out;
}

// Four red piles round tile 4 and two of them beside tile 5; the jar wants ten red. The greedy
// bot scores a drop by each matching neighbour, so it likes tile 4 best, but with four matches
// the board moves nothing, and the white stack left must then fill the last open tile. Red on
// tile 5 gathers 2 + 4 + 4 = 10 and passes.
Bot_View Four_Matches_Trap() {
    Bot_View v;
    v.tiles.resize(6);
    const std::vector<std::vector<int>> piles = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1}, {1}, {}, {}};
    const std::vector<std::vector<int>> neighbours = {{4, 5}, {4, 5}, {4}, {4}, {0, 1, 2, 3}, {0, 1}};
    for (size_t i = 0; i < v.tiles.size(); ++i) {
        v.tiles[i].chips = piles[i];
        v.tiles[i].neighbours = neighbours[i];
        v.tiles[i].open = piles[i].empty();
    }
    v.offer = {{1, 1}, {3}, {}};
    v.wanted = {1};
    v.jars = {{0, 10, {1}}};
    return v;
}

TEST(Expert, PassesWhereTheGreedyBotsFirstBestMoveLoses) {
    const Bot_View v = Four_Matches_Trap();
    std::mt19937_64 rng(1);
    const auto greedy = game::Choose_Move(game::Bot_Kind::Greedy, v, rng);
    ASSERT_TRUE(greedy);
    EXPECT_EQ(greedy->tile, 4);
    Bot_Board afterGreedy = Bot_Board::From_View(v);
    afterGreedy.Place(greedy->tile, v.offer[size_t(greedy->slot)]);
    EXPECT_EQ(Piles(afterGreedy)[4], (std::vector<int>{1, 1})) << "four matches move nothing";
    afterGreedy.Place(5, v.offer[1]);
    EXPECT_TRUE(afterGreedy.Failed());

    const auto expert = game::Choose_Move(game::Bot_Kind::Expert, v, rng);
    ASSERT_TRUE(expert);
    EXPECT_EQ(expert->slot, 0);
    EXPECT_EQ(expert->tile, 5);
    Bot_Board afterExpert = Bot_Board::From_View(v);
    afterExpert.Place(expert->tile, v.offer[0]);
    EXPECT_TRUE(afterExpert.passed);
    EXPECT_EQ(afterExpert.completions, 1);
}

// A line 0-1-2 with one open tile: white on tile 0 merges with nothing and fills the board.
// Cleared by the hammer, tile 1 takes the white beside tile 2's nine.
TEST(Expert, UsesAPowerUpOnlyWhenEveryDropLoses) {
    Bot_View v;
    const std::vector<std::vector<int>> piles = {{}, {2}, {3, 3, 3, 3, 3, 3, 3, 3, 3}};
    const std::vector<std::vector<int>> neighbours = {{1}, {0, 2}, {1}};
    for (size_t i = 0; i < piles.size(); ++i) v.tiles.push_back({piles[i], piles[i].empty(), false, neighbours[i]});
    v.offer = {{3}, {}, {}};
    v.jars = {{0, 10, {3}}};
    std::mt19937_64 rng(1);
    struct Case {
        int hammers, renews;
        game::Bot_Move::Power power;
        int tile;
    };
    const Case cases[] = {{1, 1, game::Bot_Move::Power::Hammer, 1},
                          {0, 2, game::Bot_Move::Power::Renew, -1},
                          {0, 0, game::Bot_Move::Power::None, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hammers * 10 + c.renews);
        v.hammers = c.hammers;
        v.renews = c.renews;
        const auto m = game::Expert_Move(v, rng);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->power, c.power);
        EXPECT_EQ(m->tile, c.tile);
    }
    // With a drop that does not lose, the power-ups stay unused.
    v.tiles.push_back({{}, true, false, {2}});
    v.tiles[2].neighbours.push_back(3);
    v.hammers = v.renews = 3;
    const auto m = game::Expert_Move(v, rng);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->power, game::Bot_Move::Power::None);
    EXPECT_EQ(m->tile, 3);
}

// The board copy's rules on small boards of its own, where the tiles' tables pick the receiver.
TEST(Expert_Board_Copy, MergeTablesCompletionsAndLocks) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> piles;  // tile 0 is where the stack goes
        std::vector<int> stack;
        std::vector<std::vector<int>> expected;
        int score;
    };
    // Tile 0 sits between tiles 1 and 2 (neighbours in that order); 3 hangs off tile 2.
    const Case cases[] = {
        {"single match, the neighbour's run comes over", {{}, {5, 2}, {}, {}}, {1, 2, 2}, {{1, 2, 2, 2}, {5}, {}, {}}, 0},
        {"single match onto a one-colour neighbour", {{}, {2, 2}, {}, {}}, {1, 2, 2}, {{1}, {2, 2, 2, 2}, {}, {}}, 0},
        {"double match gathers on the dropped tile", {{}, {1, 2}, {5, 2}, {}}, {2, 2}, {{2, 2, 2, 2}, {1}, {5}, {}}, 0},
        {"a run of ten vanishes and scores", {{}, {2, 2, 2, 2, 2, 2}, {}, {}}, {2, 2, 2, 2}, {{}, {}, {}, {}}, 10},
        // White under the drop meets white on tile 2, so the blue goes over to tile 1 and
        // completes there; tile 0 takes tile 2's white meanwhile, and once the blue has
        // vanished tile 1's white beneath gathers it all.
        {"a cascade across a completion", {{}, {3, 2, 2, 2, 2, 2, 2}, {3, 3}, {}}, {3, 2, 2, 2, 2}, {{}, {3, 3, 3, 3}, {}, {}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bot_View v;
        const std::vector<std::vector<int>> neighbours = {{1, 2}, {0}, {0, 3}, {2}};
        for (size_t i = 0; i < c.piles.size(); ++i)
            v.tiles.push_back({c.piles[i], c.piles[i].empty(), false, neighbours[i]});
        v.jars = {{0, 100, {}}};
        v.useAllChips = true;
        Bot_Board b = Bot_Board::From_View(v);
        b.Place(0, c.stack);
        EXPECT_EQ(Piles(b), c.expected);
        EXPECT_EQ(b.jars[0].current, c.score);
    }
}

}  // namespace
