/*
 * Pins down parts of the app layer that need no scene: a store that holds writes back, the script
 * and option parsers, the bots' choice of a move, and the report over bot runs. Line and Played
 * build boards and run results by hand, so no game has to be running. Error texts are compared in
 * full, so a reworded message breaks these tests.
 */
#include <gtest/gtest.h>

#include <random>

#include "app/Bot_Driver.h"
#include "app/Options.h"
#include "app/Pending_Store.h"
#include "app/Report.h"
#include "app/Script.h"

namespace {

TEST(Pending_Store, HoldsWritesUntilSettledThenPassesThemThrough) {
    auto base = std::make_shared<pf::MemoryStore>();
    base->setInt("kept", 1);
    base->setInt("dropped", 2);
    base->setString("name", "old");
    game::Pending_Store p(base);
    p.setInt("kept", 10);
    p.deleteKey("dropped");
    p.setFloat("f", 0.5f);
    // Reads look at the held writes first and fall back to the base: kept gives the held 10,
    // dropped counts as absent although the base still has it, and name comes through unchanged.
    EXPECT_EQ(p.getInt("kept"), 10);
    EXPECT_FALSE(p.hasKey("dropped"));
    EXPECT_EQ(p.getInt("dropped", -1), -1);
    EXPECT_EQ(p.getString("name"), "old");
    EXPECT_EQ(p.all().size(), 3u);
    // nothing reached the base yet
    EXPECT_EQ(base->getInt("kept"), 1);
    EXPECT_TRUE(base->hasKey("dropped"));
    p.settle();
    EXPECT_EQ(base->getInt("kept"), 10);
    EXPECT_FALSE(base->hasKey("dropped"));
    EXPECT_FLOAT_EQ(base->getFloat("f"), 0.5f);
    EXPECT_FALSE(p.hasPending());
    // After the script, the bot's and the frames' writes reach the store as they happen.
    p.setInt("later", 3);
    p.deleteKey("kept");
    EXPECT_EQ(base->getInt("later"), 3);
    EXPECT_FALSE(base->hasKey("kept"));
    EXPECT_FALSE(p.hasPending());
}

TEST(Pending_Store, DeleteAllHidesTheBaseThenClearsIt) {
    auto base = std::make_shared<pf::MemoryStore>();
    base->setInt("a", 1);
    game::Pending_Store p(base);
    p.deleteAll();
    p.setInt("b", 2);
    EXPECT_FALSE(p.hasKey("a"));
    EXPECT_EQ(p.getInt("a", 7), 7);
    EXPECT_EQ(base->getInt("a"), 1);
    // Settled into a store opened only now (no save file existed before the script).
    auto other = std::make_shared<pf::MemoryStore>();
    // A key that settle has to clear here, which shows the held deleteAll acts on the store passed
    // in and not on the old base.
    other->setInt("a", 5);
    p.settle(other);
    EXPECT_FALSE(other->hasKey("a"));
    EXPECT_EQ(other->getInt("b"), 2);
    EXPECT_EQ(base->getInt("a"), 1);
}

TEST(Script, SeedOnlyAtTheTopAndReleaseWithAPoint) {
    // The seed is 2^64 - 1, the largest a uint64_t can hold; a parser going through a signed or
    // floating type would lose it.
    auto ok =
        game::parseScript("seed 18446744073709551615\nset CurrentLevel 2\nload-scene 1\nrelease 10 20\n");
    ASSERT_EQ(ok.error, "");
    EXPECT_EQ(ok.commands[0].seed, 18446744073709551615ull);
    EXPECT_TRUE(ok.commands[3].hasPoint);
    EXPECT_EQ(game::formatCommand(ok.commands[3]), "release 10 20");
    EXPECT_EQ(game::parseScript("wait 1\nseed 3\n").error,
              "line 2: seed: only before the first frame (put it at the top)");
    EXPECT_EQ(game::parseScript("seed -3\n").error, "line 1: seed: '-3' is not a non-negative integer");
    EXPECT_EQ(game::parseScript("release 10\n").error, "line 1: usage: release [X Y]");
}

TEST(Options, ReportWorkers) {
    // Zero lies just under the 1..64 range. The flag belongs to the report command: without that
    // word first, the same flag is an unknown argument.
    EXPECT_EQ(game::parseOptions({"report", "--jobs", "0"}).error,
              "--jobs: '0' is not a worker count (1..64)");
    EXPECT_EQ(game::parseOptions({"--jobs", "2"}).error, "unknown argument '--jobs'");
    EXPECT_EQ(game::parseOptions({"report", "--jobs", "3"}).options.reportJobs, 3);
}

// A line of three tiles 0-1-2; tile 1 is open, 0 and 2 hold chips.
game::Bot_View Line(std::vector<int> left, std::vector<int> right, std::vector<std::vector<int>> offer) {
    game::Bot_View v;
    v.tiles = {{left, false, false, {1}}, {{}, true, false, {0, 2}}, {right, false, false, {1}}};
    v.offer = std::move(offer);
    v.offer.resize(3);
    return v;
}

TEST(Bot, GreedyPrefersTheDropThatCompletesThenTheOneThatMerges) {
    // slot 0 merges into a full run of ten, slot 1 merges a little, slot 2 merges nothing.
    auto v = Line({2, 1, 1, 1, 1, 1, 1}, {3, 3}, {{4, 1, 1, 1}, {5, 3}, {6, 6}});
    EXPECT_GT(game::Greedy_Score(v, 0, 1), game::Greedy_Score(v, 1, 1));
    EXPECT_GT(game::Greedy_Score(v, 1, 1), game::Greedy_Score(v, 2, 1));
    std::mt19937_64 rng(1);
    auto m = game::Choose_Move(game::Bot_Kind::Greedy, v, rng);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->slot, 0);
    EXPECT_EQ(m->tile, 1);
}

TEST(Bot, GreedyFavoursTheJarsColoursAndBothBotsOnlyUseOpenTilesAndFullSlots) {
    // Either drop joins five chips to five of its own colour, so the two are even until wanted
    // names colour 2. The third slot is empty and must not be picked.
    auto v = Line({1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {}});
    v.wanted = {2};
    EXPECT_GT(game::Greedy_Score(v, 1, 1), game::Greedy_Score(v, 0, 1));
    std::mt19937_64 rng(3);
    for (int i = 0; i < 50; ++i) {
        auto m = game::Choose_Move(game::Bot_Kind::Random, v, rng);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->tile, 1);
        EXPECT_NE(m->slot, 2);
    }
    v.tiles[1].open = false;
    EXPECT_FALSE(game::Choose_Move(game::Bot_Kind::Greedy, v, rng));
}

game::Bot_Result Played(bool passed, int moves) {
    game::Bot_Result r;
    r.ended = true;
    r.passed = passed;
    r.moves = moves;
    return r;
}

TEST(Report, SummaryAndTheLevelsItFlags) {
    auto s = game::Summarise(4, game::Bot_Kind::Greedy,
                             {Played(true, 10), Played(false, 30), Played(true, 20), Played(false, 5)});
    EXPECT_EQ(s.passes, 2);
    // Sorted, the moves are 5, 10, 20, 30, and the median of an even count is the mean of the
    // middle two: (10 + 20) / 2 = 15. The passing runs, 10 and 20, give 15 as well.
    EXPECT_DOUBLE_EQ(s.medianMoves, 15);
    EXPECT_DOUBLE_EQ(s.medianMovesToPass, 15);
    // No run passed, so there is no median to give and -1 stands in for it.
    EXPECT_DOUBLE_EQ(game::Summarise(1, game::Bot_Kind::Random, {Played(false, 3)}).medianMovesToPass, -1);

    // Levels 1-4 alike (flat), 5 harder, 6 never passed.
    std::vector<game::Level_Stats> stats;
    const int passes[] = {10, 10, 10, 10, 5, 0};
    const double moves[] = {20, 21, 19, 20, 40, 30};
    for (int i = 0; i < 6; ++i) {
        game::Level_Stats l;
        l.level = i + 1;
        l.runs = 10;
        l.passes = passes[i];
        l.medianMoves = moves[i];
        stats.push_back(l);
    }
    game::Options o;
    o.reportFrom = 1;
    o.reportTo = 6;
    auto j = game::Report_Json(stats, o);
    EXPECT_EQ(j["unwinnableForGreedy"], nlohmann::json({6}));
    // A flat stretch is a pair of first and last level. Level 5 ends it with half the passes and
    // 40 moves against about 20.
    EXPECT_EQ(j["flatForGreedy"], nlohmann::json({{1, 4}}));
    EXPECT_EQ(j["results"][4]["greedy"]["passRate"], 0.5);
    const std::string svg = game::Report_Svg(stats);
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("level 5 greedy: 50% passed"), std::string::npos);
}

TEST(Report, SeedsDifferPerLevelAndRun) {
    EXPECT_NE(game::Report_Seed(1, 2, 0), game::Report_Seed(1, 3, 0));
    EXPECT_NE(game::Report_Seed(1, 2, 0), game::Report_Seed(1, 2, 1));
    // The same inputs must give the same seed, or a reported run could not be played again.
    EXPECT_EQ(game::Report_Seed(9, 2, 1), game::Report_Seed(9, 2, 1));
}

}  // namespace
