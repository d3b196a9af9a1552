// The difficulty report's target band and the levels it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Report.h"
#include "platform/content/Content.h"

namespace {

using game::Bot_Kind;
using game::Difficulty_Curve;

TEST(Difficulty_Curve, EasyLevelsThenASawtoothFallingToTheLastLevel) {
    Difficulty_Curve c;  // easy to 10, 0.92 -> 0.45 over 11..100, blocks of ten
    struct Row {
        int level;
        double target;
    };
    const Row rows[] = {
        {1, 0.95},
        {10, 0.95},
        {11, 0.92 + 0.1},             // a relief level opens each block (clipped to 1 below)
        {12, 0.92 - 0.47 / 89 + 0.06},  // then the ramp starts high...
        {19, 0.92 - 0.47 * 8 / 89 - 0.06},  // ...and ends low
        {20, 0.92 - 0.47 * 9 / 89 - 0.15},  // the block's hard level
        {100, 0.45 - 0.15},
        {131, 0.45 + 0.1},  // past the last level the trend stays where it ended
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        const auto b = c.band(r.level);
        EXPECT_NEAR(b.target, std::min(1.0, r.target), 1e-9);
        if (r.level > 10) {
            EXPECT_NEAR(b.low, b.target - 0.2, 1e-9);
            EXPECT_NEAR(b.high, std::min(1.0, b.target + 0.2), 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(b.low, 0.9);
            EXPECT_DOUBLE_EQ(b.high, 1.0);
        }
    }
    EXPECT_DOUBLE_EQ(c.seconds(1), 20);
    EXPECT_DOUBLE_EQ(c.seconds(100), 120);
    // Each hard level is the lowest of its block, the relief after it the highest.
    for (int block = 1; block < 10; ++block) {
        const int first = block * 10 + 1;
        for (int l = first + 1; l < first + 9; ++l) {
            EXPECT_LT(c.band(l).target, c.band(first).target) << l;
            EXPECT_GT(c.band(l).target, c.band(first + 9).target) << l;
        }
    }
}

TEST(Difficulty_Curve, ParseNamesTheFieldAtFault) {
    struct Case {
        const char* json;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {R"({"block": 5, "to": 0.3})", ""},
        {R"({"block": 0})", "curve.json: block must be at least 1"},
        {R"({"halfWidth": 1.5})", "curve.json: halfWidth must lie in 0..1"},
        {R"({"from": "high"})", "curve.json: from must be a number"},
        {R"({"easyTo": 20, "lastLevel": 20})", "curve.json: lastLevel must come after easyTo"},
        {R"({"secondsTo": -1})", "curve.json: secondsFrom and secondsTo must not be negative"},
        {R"({"bloc": 10})", "curve.json"},  // unknown key: named by the content reader
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto j = nlohmann::json::parse(c.json);
        if (std::string(c.error).empty()) {
            EXPECT_EQ(Difficulty_Curve::Parse(j, "curve.json").block, 5);
            continue;
        }
        try {
            Difficulty_Curve::Parse(j, "curve.json");
            ADD_FAILURE() << "accepted";
        } catch (const pf::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

game::Level_Stats Stats(int level, Bot_Kind bot, int passes, double moves = 20, int runs = 10) {
    game::Level_Stats s;
    s.level = level;
    s.bot = bot;
    s.runs = runs;
    s.passes = passes;
    s.medianMoves = moves;
    return s;
}

// Twelve levels round the end of the easy block and into the next one (targets 0.95 for 1-10,
// 1.0 at 11, 0.97 at 12 with a band of 0.2 either side).
TEST(Report, FlagsLevelsOutsideTheBandAndBotsAboveIt) {
    std::vector<game::Level_Stats> stats;
    // Expert: 1-4 alike (flat), 5 below the easy band, 6 never passed, 7-10 in band, 11 and
    // 12 in their bands.
    const int expert[] = {10, 10, 10, 10, 8, 0, 9, 10, 9, 10, 9, 8};
    const double moves[] = {20, 21, 19, 20, 30, 40, 25, 35, 28, 45, 50, 60};
    for (int i = 0; i < 12; ++i) {
        stats.push_back(Stats(i + 1, Bot_Kind::Expert, expert[i], moves[i]));
        stats.push_back(Stats(i + 1, Bot_Kind::Greedy, i == 11 ? 10 : 5, 20 + i));
        stats.push_back(Stats(i + 1, Bot_Kind::Random, 0, 10 + i));
    }
    game::Options o;
    o.reportFrom = 1;
    o.reportTo = 12;
    const auto j = game::Report_Json(stats, o, Difficulty_Curve{});
    EXPECT_EQ(j["outsideBand"], nlohmann::json({5, 6}));
    EXPECT_EQ(j["unwinnableForExpert"], nlohmann::json({6}));
    EXPECT_EQ(j["flatForExpert"], nlohmann::json({{1, 4}}));
    // Level 12's band tops out at 1.0, so greedy's 100% is not above it; nothing else is.
    EXPECT_EQ(j["aboveBandForGreedy"], nlohmann::json::array());
    EXPECT_EQ(j["aboveBandForRandom"], nlohmann::json::array());
    EXPECT_EQ(j["results"][0]["band"], nlohmann::json({0.9, 1.0}));
    EXPECT_EQ(j["results"][4]["expert"]["passRate"], 0.8);

    // A steeper curve puts level 12's band below the greedy bot's 100% (and 11's and 12's
    // below the expert's rates).
    Difficulty_Curve steep;
    steep.from = 0.5;
    const auto k = game::Report_Json(stats, o, steep);
    EXPECT_EQ(k["aboveBandForGreedy"], nlohmann::json({12}));
    EXPECT_EQ(k["outsideBand"], nlohmann::json({5, 6, 11, 12}));

    const std::string svg = game::Report_Svg(stats, Difficulty_Curve{});
    EXPECT_NE(svg.find("level 5 expert: 80% passed"), std::string::npos);
    EXPECT_NE(svg.find("target band for the expert"), std::string::npos);
    EXPECT_NE(svg.find("Level length"), std::string::npos);
}

game::Single_Level_Data Goal(bool all, std::vector<std::vector<int>> jars, std::vector<int> scores) {
    game::Single_Level_Data d;
    d.Use_All_Chips = all;
    for (auto& colours : jars) {
        game::Jar j;
        for (int c : colours) j.Chip_Color.push_back(game::Chip_Color(c));
        d.Jar.push_back(j);
    }
    d.Chip_Score = std::move(scores);
    return d;
}

TEST(Content_Check, IdenticalLevelsAreFound) {
    // Three layouts: levels 1, 4, 7, ... share one. Colours: four for levels 1-4, five for 5-8.
    game::Chip_Level_Data goals;
    goals.Single_Level_Data = {
        Goal(false, {{1, 2}}, {20}),  // 1
        Goal(false, {{1, 2}}, {20}),  // 2: level 1's goal on another layout
        Goal(true, {{1}}, {30}),      // 3
        Goal(false, {{2, 1}}, {20}),  // 4: level 1's layout, colours and goal (listed the other way)
        Goal(true, {{1}}, {30}),      // 5
        Goal(true, {{1}}, {30}),      // 6: level 3's layout and goal, but five colours
        Goal(false, {{1, 2}}, {25}),  // 7: level 4's but another target
        Goal(true, {{4}}, {30}),      // 8: level 5's: with every colour counting, the colour listed
    };
    EXPECT_EQ(game::Identical_Levels(goals, 3, 8), (std::vector<std::pair<int, int>>{{1, 4}, {5, 8}}));
    EXPECT_TRUE(game::Identical_Levels(goals, 8, 8).empty());
}

}  // namespace
