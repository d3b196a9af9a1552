/*
 * Checks the loader for level goals and the rule that maps a level number to an entry. Bad files
 * run through a table that pairs JSON text with the start of the expected error. Valid files are
 * tested for defaults, and lists built in memory show how levels beyond the last entry repeat. A
 * final test holds the shipped goals to a few basic limits.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Chip_Level_Data.h"
#include "platform/content/Content.h"
#include "tests/support/Temp_Content.h"

using game::Chip_Color;
using game::Chip_Level_Data;
using testing_support::Temp_Content;

namespace {

// A valid one-jar entry, placed before a faulty one so that the reported index is not simply 0.
const std::string kGood = R"({"Jar": [{"Chip_Color": [1]}], "Chip_Score": [20]})";

// Each entry ends in a comma, so the caller must append one more. goodEntries(7) fills indexes 0
// to 6 and puts the faulty entry at 7.
std::string goodEntries(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += kGood + ",";
    return s;
}

struct BadGoals {
    const char* name;
    std::string json;
    std::string message;  // after "<file>: "
};

class BadGoalFiles : public ::testing::TestWithParam<BadGoals> {};

TEST_P(BadGoalFiles, AreRejectedNamingFileAndEntry) {
    Temp_Content dir;
    const std::string file = dir.write("levels/goals.json", GetParam().json);
    try {
        Chip_Level_Data::Load(pf::Content({dir.root}));
        FAIL() << "loaded";
    } catch (const pf::ContentError& e) {
        // Compares only the start of the error, the 2 standing for the colon and space after the
        // path. Rows can thus leave out the tail, such as the parser's own details after
        // "malformed JSON".
        EXPECT_EQ(std::string(e.what()).substr(0, file.size() + 2 + GetParam().message.size()),
                  file + ": " + GetParam().message);
    }
}

// Entries count from 0 but jars from 1, so "entry 1: jar 1" is the first jar of the second level.
// The two targets 2147483647 and 1 each fit a 32-bit integer while their sum does not, so the
// total has to be checked as well as each value.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadGoalFiles,
    ::testing::Values(
        BadGoals{"Malformed", "[{\"Jar\": ", "malformed JSON"},
        BadGoals{"NotAList", "{}", "expected a list, not an object"},
        BadGoals{"Empty", "[]", "holds no levels"},
        BadGoals{"EntryNotAnObject", "[" + kGood + ", 3]", "entry 1: expected an object, not a number"},
        BadGoals{"NoJar", R"([{"Chip_Score": []}])", "entry 0: Jar is missing"},
        BadGoals{"NoJars", R"([{"Jar": [], "Chip_Score": []}])", "entry 0: has 0 jars; a level has 1 to 3"},
        BadGoals{
            "FourJars",
            R"([{"Jar": [{"Chip_Color": [1]}, {"Chip_Color": [2]}, {"Chip_Color": [3]}, {"Chip_Color": [4]}],
                      "Chip_Score": [1, 1, 1, 1]}])",
            "entry 0: has 4 jars; a level has 1 to 3"},
        BadGoals{"UnknownColour", "[" + kGood + R"(, {"Jar": [{"Chip_Color": [2, 11]}], "Chip_Score": [5]}])",
                 "entry 1: jar 1: unknown colour 11 (colours are 1 to 10)"},
        BadGoals{"ColourNone", R"([{"Jar": [{"Chip_Color": [0]}], "Chip_Score": [5]}])",
                 "entry 0: jar 1: unknown colour 0"},
        BadGoals{"ColourNotWhole", R"([{"Jar": [{"Chip_Color": [1.5]}], "Chip_Score": [5]}])",
                 "entry 0: jar 1: Chip_Color value 1 must be a whole number"},
        BadGoals{"ScoresForJars",
                 "[" + goodEntries(7) + R"({"Jar": [{"Chip_Color": [1]}], "Chip_Score": [20, 5]}])",
                 "entry 7: Chip_Score has 2 values for 1 jar"},
        BadGoals{"NoScores", R"([{"Jar": [{"Chip_Color": [1]}, {"Chip_Color": [2]}]}])",
                 "entry 0: Chip_Score has 0 values for 2 jars"},
        BadGoals{"NegativeScore", R"([{"Jar": [{"Chip_Color": [1]}], "Chip_Score": [-5]}])",
                 "entry 0: Chip_Score value 1 is negative"},
        BadGoals{"TargetsBeyond32Bits",
                 R"([{"Jar": [{"Chip_Color": [1]}, {"Chip_Color": [2]}], "Chip_Score": [2147483647, 1]}])",
                 "entry 0: Chip_Score values add up to 2147483648, more than a score target can hold"},
        BadGoals{"ScoreBeyondAnInteger", R"([{"Jar": [{"Chip_Color": [1]}], "Chip_Score": [2147483648]}])",
                 "entry 0"},
        BadGoals{"FlagAsText",
                 R"([{"Use_All_Chips": "yes", "Jar": [{"Chip_Color": [1]}], "Chip_Score": [5]}])",
                 "entry 0: Use_All_Chips must be true or false, not a text"},
        BadGoals{"MisspeltField", R"([{"Jars": [], "Jar": [{"Chip_Color": [1]}], "Chip_Score": [5]}])",
                 "entry 0: unknown field \"Jars\""},
        BadGoals{"JarThatCanNeverFill", R"([{"Jar": [{"Chip_Color": []}], "Chip_Score": [5]}])",
                 "entry 0: jar 1: collects no colour and Use_All_Chips is false"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second entry's jar lists no colours, which is accepted only because Use_All_Chips is true;
// the table's last row rejects the same jar without it.
TEST(LevelGoals, MissingFieldsTakeTheirDefaults) {
    Temp_Content dir;
    dir.write("levels/goals.json", R"([{"Jar": [{"Chip_Color": [3, 10]}], "Chip_Score": [12]},
                                       {"Use_All_Chips": true, "Jar": [{}], "Chip_Score": [30]}])");
    auto data = Chip_Level_Data::Load(pf::Content({dir.root}));
    ASSERT_EQ(data.Single_Level_Data.size(), 2u);
    EXPECT_FALSE(data.Level(0).Use_All_Chips);
    EXPECT_EQ(data.Level(0).Jar[0].Chip_Color,
              (std::vector<Chip_Color>{Chip_Color::White, Chip_Color::Black}));
    EXPECT_TRUE(data.Level(1).Use_All_Chips);
    EXPECT_TRUE(data.Level(1).Jar[0].Chip_Color.empty());
}

// Each entry's only score is its own index, so the score that Level returns tells which entry it
// picked.
Chip_Level_Data numbered(int n) {
    Chip_Level_Data d;
    for (int i = 0; i < n; ++i) d.Single_Level_Data.push_back({false, {{}}, {i}});
    return d;
}

TEST(LevelGoals, LevelsPastTheLastEntryReplayTheLastTen) {
    struct Case {
        int entries;
        int level;
        int entryUsed;
    };
    // With 15 entries the last ten are 5 to 14, and a level from 15 on uses 5 + (level - 5) % 10:
    // level 24 gives 5 + 19 % 10 = 14, and level 25 gives 5 + 20 % 10 = 5. With fewer than ten
    // entries the whole list repeats, so 7 of 3 gives 7 % 3 = 1. A negative level takes entry 0.
    const Case cases[] = {
        {15, 14, 14}, {15, 15, 5}, {15, 24, 14}, {15, 25, 5}, {15, 1000, 5 + (1000 - 5) % 10},
        {3, 3, 0},    {3, 7, 1},   {15, -4, 0}};
    for (auto c : cases) {
        auto d = numbered(c.entries);
        EXPECT_EQ(d.Level(c.level).Chip_Score, std::vector<int>{c.entryUsed})
            << c.entries << " entries, level " << c.level;
    }
    EXPECT_EQ(Chip_Level_Data{}.Level(4).Total_Score(), 0) << "no entries: an empty level";
}

TEST(LevelGoals, ShippedGoalsLoadAndStartGently) {
    auto data = Chip_Level_Data::Load(pf::Content::standard());
    ASSERT_GE(data.Single_Level_Data.size(), 40u);
    const auto& first = data.Level(0);
    EXPECT_TRUE(first.Use_All_Chips);
    EXPECT_EQ(first.Jar.size(), 1u);
    size_t most = 0;
    // Finds the largest jar count of all levels; exactly 3 means the shipped goals reach the
    // loader's upper limit.
    for (const auto& l : data.Single_Level_Data) most = std::max(most, l.Jar.size());
    EXPECT_EQ(most, 3u);
}

}  // namespace
