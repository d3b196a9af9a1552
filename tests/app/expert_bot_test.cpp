// The expert's board copy against the real board, and the expert against the greedy bot.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Bot_Driver.h"
#include "bots/Bot_Board.h"
#include "bots/Bot_Expert.h"
#include "app/Script_Runner.h"
#include "app/Session.h"
#include "core/Game_Controller.h"
#include "core/PP.h"
#include "platform/content/Content.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Board_Content.h"
#include "tests/support/Quiet_Services.h"

namespace {

using game::Bot_Board;
using game::Bot_View;

std::shared_ptr<const game::Board_Content> Shipped() {
    static auto c = std::make_shared<const game::Board_Content>(game::Board_Content::Load(pf::Content::standard()));
    return c;
}

struct Board_Session {
    explicit Board_Session(int level, uint64_t seed = 5) {
        game::Session::Setup setup;
        setup.store = std::make_shared<pf::MemoryStore>();
        setup.content = Shipped();
        testing_support::Quiet(setup.services);
        setup.seed = seed;
        setup.startScene = game::Scene_Index::Board;
        setup.store->setInt(game::PP::CurrentLevel.key, level - 1);
        session = std::make_unique<game::Session>(std::move(setup));
        runner = std::make_unique<game::Script_Runner>(*session);
        session->frames(240);  // past the jars' pop-up
    }
    // Frames until no tile has been busy for longer than a retry or a jar's count-up takes.
    void Settle() {
        for (int calm = 0, f = 0; calm < 120 && f < 6000; ++f) {
            session->frame();
            const Bot_View v = game::Read_Board(session->world());
            bool busy = false;
            for (const auto& t : v.tiles) busy = busy || t.busy;
            calm = busy ? 0 : calm + 1;
        }
    }
    std::unique_ptr<game::Session> session;
    std::unique_ptr<game::Script_Runner> runner;
};

std::vector<std::vector<int>> Piles(const Bot_Board& b) {
    std::vector<std::vector<int>> out;
    for (const auto& t : b.tiles) out.emplace_back(t.chips.begin(), t.chips.end());
    return out;
}

std::vector<std::vector<int>> Piles(const Bot_View& v) {
    std::vector<std::vector<int>> out;
    for (const auto& t : v.tiles) out.push_back(t.chips);
    return out;
}

std::vector<bool> Score_Locks(const Bot_View& v) {
    std::vector<bool> out;
    for (const auto& t : v.tiles) out.push_back(t.scoreLocked);
    return out;
}

// Stacks are dealt from a few colours so that merges, cascades and completions are frequent;
// after every drop the copy's prediction must be what the real board did.
TEST(Expert_Board_Copy, PredictsWhatTheRealBoardDoesAfterEachDrop) {
    struct Case {
        int level;
        int colours;
    };
    const Case cases[] = {{1, 3}, {4, 4}, {6, 3}, {8, 3}, {10, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Board_Session s(c.level);
        std::mt19937_64 rng(uint64_t(c.level) * 7919);
        std::uniform_int_distribution<int> colour(1, c.colours), len(1, 5);
        int drops = 0, completions = 0;
        for (int move = 0; move < 40; ++move) {
            Bot_View before = game::Read_Board(s.session->world());
            std::vector<int> open;
            for (int t = 0; t < int(before.tiles.size()); ++t)
                if (before.tiles[size_t(t)].open) open.push_back(t);
            auto hub = game::Game_Controller::instance;
            if (open.empty() || !hub || hub->MissionEnded) break;
            std::vector<int> stack;
            const int n = len(rng);
            int a = colour(rng), b = colour(rng);
            for (int i = 0; i < n; ++i) stack.push_back(i < n / 2 ? a : b);
            const int tile = open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng)];
            std::string error;
            ASSERT_TRUE(s.runner->offer(0, stack, error)) << error;
            before = game::Read_Board(s.session->world());

            Bot_Board copy = Bot_Board::From_View(before);
            copy.Place(tile, stack);
            ASSERT_TRUE(s.runner->dragOffer(0, tile, error)) << error;
            s.Settle();
            if (hub->MissionEnded && !copy.passed) break;  // passed by a count-up during the drop
            const Bot_View after = game::Read_Board(s.session->world());
            ASSERT_EQ(Piles(copy), Piles(after)) << "drop " << move << " on tile " << tile;
            std::vector<bool> predictedLocks;
            for (const auto& t : copy.tiles) predictedLocks.push_back(t.scoreLocked);
            EXPECT_EQ(predictedLocks, Score_Locks(after)) << "drop " << move;
            ++drops;
            completions += copy.completions;
        }
        EXPECT_GT(drops, 10);
        EXPECT_GT(completions, 0) << "the fixture should reach at least one completion";
    }
}

}  // namespace

namespace {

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
