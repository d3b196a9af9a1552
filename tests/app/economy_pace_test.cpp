/*
 * Checks how fast level rewards pay for the islands' houses, and how the summary words it. Two
 * cases use small made-up tables whose results can be worked out by hand; the last one runs the
 * shipped content and holds each island to a range of levels, so a change to either table can fail
 * it.
 */
#include "app/Economy_Pace.h"

#include <gtest/gtest.h>

#include "core/Chip_Level_Data.h"
#include "meta/Island_Content.h"
#include "platform/content/Content.h"

namespace {

// One level per target, each with a single jar and a single score, so that a level pays exactly
// its target.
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

// Names count from 0, so the first island is I0, while house names and the summary's island
// numbers count from 1.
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
    // Balls add up to 10, 30, 60 and 90, and the houses are done at 10, 25, 30 and 70. Level 2's
    // 20 balls therefore split into 15 for I0's second house and 5 for I1's first.
    ASSERT_EQ(pace.levels.size(), 4u) << "runs on until every island is built";
    EXPECT_EQ(pace.levels[0].totalBalls, 10);
    EXPECT_EQ(pace.levels[0].finished, (std::vector<std::string>{"I0 house 1"}));
    EXPECT_EQ(pace.levels[0].island, 0);
    // The house now being built, counted from 0: index 1 is the one called "house 2" once
    // finished.
    EXPECT_EQ(pace.levels[0].house, 1);
    EXPECT_EQ(pace.levels[1].finished,
              (std::vector<std::string>{"I0 house 2", "I1 house 1"}));  // 30 of 25, 30
    EXPECT_EQ(pace.levels[2].finished, std::vector<std::string>{});     // 60 of 70
    EXPECT_EQ(pace.levels[3].finished, (std::vector<std::string>{"I1 house 2"}));
    // With every house built there is no current island, which shows as -1.
    EXPECT_EQ(pace.levels[3].island, -1);
    EXPECT_EQ(pace.islandFinishedAfter, (std::vector<int>{2, 4}));
    EXPECT_EQ(pace.islandTotals, (std::vector<int64_t>{25, 45}));
    EXPECT_NE(game::Pace_Summary(pace).find("island 2 (I1, 45 balls): built after level 4 (2 levels)"),
              std::string::npos)
        << game::Pace_Summary(pace);
}

TEST(EconomyPace, AChainTooDearForTheLimitSaysSo) {
    const auto pace = game::Pace_Of(Goals({1}), Islands({{1000, 1000, 1000}}), 5, 20);
    EXPECT_EQ(pace.levels.size(), 20u);
    // Twenty levels at 1 ball each leave even the first house at 20 of 1000. An island never
    // finished is reported as 0, which cannot be mistaken for a level since those count from 1.
    EXPECT_EQ(pace.islandFinishedAfter, (std::vector<int>{0}));
    EXPECT_NE(game::Pace_Summary(pace).find("not built within 20 levels"), std::string::npos);
}

// Roughly one island every 10 to 15 levels: retune content/islands when the level targets move.
TEST(EconomyPace, TheShippedLevelsPayForTheFirstHouseAndAboutAnIslandEveryTenToFifteenLevels) {
    const auto content = pf::Content::standard();
    const auto goals = game::Chip_Level_Data::Load(content);
    const auto islands = game::Island_Content::Load(content);
    EXPECT_LE(islands.Islands[0].Houses_Price[0], goals.Level(0).Total_Score())
        << "level 1 builds the first house";
    const auto pace = game::Pace_Of(goals, islands, 1);
    int previous = 0;
    for (size_t n = 0; n < islands.Islands.size(); ++n) {
        const int at = pace.islandFinishedAfter[n];
        // Stops here on an unfinished island, whose 0 would make the differences below
        // meaningless.
        ASSERT_GT(at, 0) << islands.Islands[n].Island_Name;
        // The span is counted from the previous island's last level, or from 0 for the first:
        // islands finished after 12 and 27 took 12 and 15. The bounds 9 and 16 allow one level of
        // slack on either side of 10 to 15.
        EXPECT_GE(at - previous, 9) << islands.Islands[n].Island_Name;
        EXPECT_LE(at - previous, 16) << islands.Islands[n].Island_Name;
        previous = at;
    }
}

}  // namespace
