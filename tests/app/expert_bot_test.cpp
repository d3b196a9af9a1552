// The expert's board copy against the real board (the planning on boards of its own is in
// tests/bots).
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

// Loaded once and shared by the sessions of all cases, which is possible because the content is
// const.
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
        // The stored level counts from 0, so level 1 is stored as 0. It has to be in the store
        // before the session is made from the setup.
        setup.store->setInt(game::PP::CurrentLevel.key, level - 1);
        session = std::make_unique<game::Session>(std::move(setup));
        runner = std::make_unique<game::Script_Runner>(*session);
        session->frames(240);  // past the jars' pop-up
    }
    // Frames until no tile has been busy for longer than a retry or a jar's count-up takes.
    void Settle() {
        // Any busy tile sets the count back to 0, so the 120 calm frames must come in a row. The
        // 6000 frames bound the wait if the board never calms down.
        for (int calm = 0, f = 0; calm < 120 && f < 6000; ++f) {
            session->frame();
            const Bot_View v = game::Read_Board(session->world());
            bool busy = false;
            for (const auto& t : v.tiles) busy = busy || t.busy;
            calm = busy ? 0 : calm + 1;
        }
    }
    std::unique_ptr<game::Session> session;
    // Declared after the session it was given, so that it is destroyed first.
    std::unique_ptr<game::Script_Runner> runner;
};

// One list per tile in tile order, the same shape as the overload for the view, so copy and board
// compare directly.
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
        // Seeding by level gives each case its own repeatable run. The distributions are not fixed
        // by the C++ standard, so another standard library may deal other stacks.
        std::mt19937_64 rng(uint64_t(c.level) * 7919);
        std::uniform_int_distribution<int> colour(1, c.colours), len(1, 5);
        int drops = 0, completions = 0;
        for (int move = 0; move < 40; ++move) {
            Bot_View before = game::Read_Board(s.session->world());
            std::vector<int> open;
            for (int t = 0; t < int(before.tiles.size()); ++t)
                if (before.tiles[size_t(t)].open) open.push_back(t);
            auto hub = game::Game_Controller::instance;
            // Ends the case early when no drop is possible; the counts after the loop make sure
            // that enough was tested before that.
            if (open.empty() || !hub || hub->MissionEnded) break;
            std::vector<int> stack;
            const int n = len(rng);
            int a = colour(rng), b = colour(rng);
            // The first half, rounded down, takes colour a and the rest b: five chips give two of
            // a and three of b, and a single chip is b. When a equals b the stack has one colour.
            for (int i = 0; i < n; ++i) stack.push_back(i < n / 2 ? a : b);
            const int tile = open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(rng)];
            std::string error;
            ASSERT_TRUE(s.runner->offer(0, stack, error)) << error;
            // Read again after the offer, so the copy starts from the board as it stands right
            // before the drop.
            before = game::Read_Board(s.session->world());

            Bot_Board copy = Bot_Board::From_View(before);
            // The copy plays the move to its end before the real drop begins, so it is a true
            // prediction.
            copy.Place(tile, stack);
            ASSERT_TRUE(s.runner->dragOffer(0, tile, error)) << error;
            s.Settle();
            // The mission ended on the real board without the copy foreseeing it, so the piles are
            // no longer comparable. If the copy did foresee the pass, this drop is still compared
            // and the next round stops the loop.
            if (hub->MissionEnded && !copy.passed) break;  // passed by a count-up during the drop
            const Bot_View after = game::Read_Board(s.session->world());
            // A wrong pile ends the whole test, remaining levels included, while a wrong lock
            // below is noted and the run goes on.
            ASSERT_EQ(Piles(copy), Piles(after)) << "drop " << move << " on tile " << tile;
            std::vector<bool> predictedLocks;
            for (const auto& t : copy.tiles) predictedLocks.push_back(t.scoreLocked);
            EXPECT_EQ(predictedLocks, Score_Locks(after)) << "drop " << move;
            ++drops;
            // The copy is made anew for each move, so its count covers this drop alone.
            completions += copy.completions;
        }
        // Without these two checks a case that broke off at once, or never completed a pile, would
        // pass having shown little.
        EXPECT_GT(drops, 10);
        EXPECT_GT(completions, 0) << "the fixture should reach at least one completion";
    }
}

}  // namespace
