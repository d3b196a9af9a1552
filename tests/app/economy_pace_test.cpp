/*
 * Checks how fast the balls paid by levels build the islands' houses, and how fast coins come in
 * beside that. Goals and Islands make tiny contents whose results can be worked out by hand;
 * Pace_Of turns them into a level-by-level record, and Coins_Of takes that record together with
 * play times and coin rules. The summaries are searched for single phrases only, so their other
 * wording is free to change. The last test puts the shipped content through the same calculation
 * and holds it to limits instead of exact numbers.
 */
#include "app/Economy_Pace.h"

#include <gtest/gtest.h>

#include "app/Report.h"
#include "core/Chip_Level_Data.h"
#include "meta/Island_Content.h"
#include "platform/content/Content.h"

namespace {

// Makes one level per target, each with one jar and one score, so the target alone decides the
// pay: a target of 10 gives totalBalls 10.
game::Chip_Level_Data Goals(std::vector<int> targets) {
    game::Chip_Level_Data goals;
    for (int t : targets) {
        game::Single_Level_Data level;
        level.Use_All_Chips = true;
        level.Jar.push_back({});
        level.Chip_Score = {t};
        goals.Single_Level_Data.push_back(level);
    }
    return goals;
}

// The outer list is the islands and each inner list its house prices in building order: {{10, 15},
// {5, 40}} makes I0 and I1 with two houses each.
game::Island_Content Islands(std::vector<std::vector<int32_t>> prices) {
    game::Island_Content c;
    for (size_t n = 0; n < prices.size(); ++n) {
        game::Island_Entry island;
        island.Island_Name = "I" + std::to_string(n);
        island.Houses_Price = prices[n];
        c.Islands.push_back(island);
    }
    return c;
}

TEST(EconomyPace, EveryBallGoesIntoTheHouseUnderConstruction) {
    // Levels pay 10, 20, 30, then 30 again (the last level repeats); houses cost 10+15 and 5+40.
    const auto pace = game::Pace_Of(Goals({10, 20, 30}), Islands({{10, 15}, {5, 40}}), 2);
    // The houses are complete at 10, 25, 30 and 70 balls in all, and the levels bring the sum to
    // 10, 30, 60 and 90. The 2 passed as last level does not end the record, since the fourth
    // house still waits.
    ASSERT_EQ(pace.levels.size(), 4u) << "runs on until every island is built";
    EXPECT_EQ(pace.levels[0].totalBalls, 10);
    EXPECT_EQ(pace.levels[0].finished, (std::vector<std::string>{"I0 house 1"}));
    // island and house are indexes from 0 of what is being built after the level, while the
    // finished names count houses from 1. House 1 here is therefore "I0 house 2".
    EXPECT_EQ(pace.levels[0].island, 0);
    EXPECT_EQ(pace.levels[0].house, 1);
    EXPECT_EQ(pace.levels[1].finished,
              (std::vector<std::string>{"I0 house 2", "I1 house 1"}));  // 30 of 25, 30
    EXPECT_EQ(pace.levels[2].finished, std::vector<std::string>{});     // 60 of 70
    EXPECT_EQ(pace.levels[3].finished, (std::vector<std::string>{"I1 house 2"}));
    // With nothing left to build the island is -1.
    EXPECT_EQ(pace.levels[3].island, -1);
    // Levels count from 1 here. The "(2 levels)" in the summary is the distance between these two
    // entries, 4 - 2.
    EXPECT_EQ(pace.islandFinishedAfter, (std::vector<int>{2, 4}));
    EXPECT_EQ(pace.islandTotals, (std::vector<int64_t>{25, 45}));
    // Level 2's 20 balls finish island 1 and start island 2.
    const std::vector<std::vector<int>> to{{0}, {0, 1}, {1}, {1}};
    for (size_t l = 0; l < to.size(); ++l) EXPECT_EQ(pace.levels[l].ballsTo, to[l]) << "level " << l + 1;
    // One flat list over both islands: level 2 appears twice because it completes I0's second
    // house and I1's first.
    EXPECT_EQ(pace.houseFinishedAfter, (std::vector<int>{1, 2, 2, 4}));
    EXPECT_NE(game::Pace_Summary(pace).find("island 2 (I1, 45 balls): built after level 4 (2 levels)"),
              std::string::npos)
        << game::Pace_Summary(pace);
}

TEST(EconomyPace, AChainTooDearForTheLimitSaysSo) {
    // Twenty levels of one ball each do not even pay for the first house, so the limit of 20 ends
    // the record and the island's entry stays 0, meaning never finished.
    const auto pace = game::Pace_Of(Goals({1}), Islands({{1000, 1000, 1000}}), 5, 20);
    EXPECT_EQ(pace.levels.size(), 20u);
    EXPECT_EQ(pace.islandFinishedAfter, (std::vector<int>{0}));
    EXPECT_NE(game::Pace_Summary(pace).find("not built within 20 levels"), std::string::npos);
}

TEST(EconomyPace, CoinsComeFromPassesAndTheTreesOfFinishedHouses) {
    // Level 1 finishes the first house; its tree ripens an hour later and again an hour after
    // each harvest, which waits for the next pass.
    const auto pace = game::Pace_Of(Goals({10, 10, 10, 10}), Islands({{10, 100, 100}}), 4);
    const game::Coin_Rules rules{5, 10, 5, 60, {{"renew", 10}, {"hand", 50}}};
    const std::vector<game::Level_Time> times{
        {1, 1800, 1}, {2, 1800, 0.5} /* two plays */, {3, 600, 1}, {4, 3000, 1}};
    // Level 2 passes half its plays, so its 1800 seconds count twice and the clock goes from 30 to
    // 90 minutes. The tree planted at minute 30 is ripe just then; harvested at 90, it is next
    // ripe at 150, when level 4 is passed. Level 3 ends at 100 and harvests nothing.
    const auto coins = game::Coins_Of(pace, times, rules);
    ASSERT_EQ(coins.levels.size(), 4u);
    struct Row {
        double minutes;
        int64_t passes, doubled, harvests;
    };
    const Row rows[] = {{30, 5, 10, 0}, {90, 10, 20, 5}, {100, 15, 30, 5}, {150, 20, 40, 10}};
    for (size_t l = 0; l < 4; ++l) {
        SCOPED_TRACE("level " + std::to_string(l + 1));
        EXPECT_DOUBLE_EQ(coins.levels[l].minutes, rows[l].minutes);
        EXPECT_EQ(coins.levels[l].passes, rows[l].passes);
        EXPECT_EQ(coins.levels[l].doubled, rows[l].doubled);
        EXPECT_EQ(coins.levels[l].harvests, rows[l].harvests);
        // The four levels bring 40 balls: 10 build the first house and the other 30 leave the
        // second, at 100, unfinished.
        EXPECT_EQ(coins.levels[l].trees, 1);
    }
    // One entry per price in the rules, in the same order; level 0 stands for never.
    ASSERT_EQ(coins.affordable.size(), 2u);
    EXPECT_EQ(coins.affordable[0].byPasses, 2);
    EXPECT_EQ(coins.affordable[0].byDoubled, 1);
    EXPECT_EQ(coins.affordable[1].byPasses, 0) << "30 coins by level 4: never 50";
    // Doubled passes and harvests make 30 + 5 at level 3 and 40 + 10 at level 4, which is exactly
    // the price.
    EXPECT_EQ(coins.affordable[1].byDoubledAndHarvests, 4);
    EXPECT_NE(game::Coins_Summary(coins).find("hand (50 coins) first affordable: never by passes"), std::string::npos)
        << game::Coins_Summary(coins);
}

// Building lasts the whole journey: level 1 pays for the first house, every island is finished,
// 9 to 15 levels apart (from the start too), the last one by one of the last levels.
TEST(EconomyPace, TheShippedIslandsAreBuiltNineToFifteenLevelsApartToTheLastLevel) {
    constexpr int kLeastApart = 9, kMostApart = 15, kLastWithin = 2;
    const auto content = pf::Content::standard();
    const auto goals = game::Chip_Level_Data::Load(content);
    const auto islands = game::Island_Content::Load(content);
    const auto file = content.readJson("levels/curve.json");
    const int last = game::Difficulty_Curve::Parse(file.json, file.name).lastLevel;
    EXPECT_LE(islands.Islands[0].Houses_Price[0], goals.Level(0).Total_Score())
        << "level 1 builds the first house";
    const auto pace = game::Pace_Of(goals, islands, last);
    // Starting from 0 holds the first island to the same distance, counted from the start of the
    // game.
    int previous = 0;
    for (size_t n = 0; n < islands.Islands.size(); ++n) {
        const int at = pace.islandFinishedAfter[n];
        // Stops the test here, because a 0 for "never finished" would make the distances below
        // meaningless.
        ASSERT_GT(at, 0) << islands.Islands[n].Island_Name << " is never finished";
        EXPECT_GE(at - previous, kLeastApart) << islands.Islands[n].Island_Name << " after level " << at;
        EXPECT_LE(at - previous, kMostApart) << islands.Islands[n].Island_Name << " after level " << at;
        previous = at;
    }
    // Needed because the record may run past the last level until everything is built.
    EXPECT_LE(previous, last) << "the last island is finished after the last level";
    // Leaves only the last level or the one before it: with 100 levels, 99 or 100.
    EXPECT_GT(previous, last - kLastWithin) << "building ends at level " << previous;
}

}  // namespace
