// The shipped levels as content: each one winnable by the expert, no two alike, enough of them,
// and the expert's pass rates and lengths where the designed curve puts them with two seeds (so a
// level in its band only by luck of one seed's draws shows). `stackisles report` charts the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Bot_Driver.h"
#include "app/Report.h"
#include "core/Chip_Level_Data.h"
#include "platform/content/Content.h"
#include "scenes/Board_Content.h"

namespace {

std::shared_ptr<const game::Board_Content> Shipped() {
    static auto c = std::make_shared<const game::Board_Content>(game::Board_Content::Load(pf::Content::standard()));
    return c;
}

int Level_Count() {
    return int(Shipped()->Chip_Level_Data->Single_Level_Data.size());
}

TEST(Shipped_Levels, AHundredLevelsOnEighteenLayoutsAndNoTwoAlike) {
    EXPECT_GE(Level_Count(), 100);
    EXPECT_GE(Shipped()->Layouts.size(), 18u);
    const auto same = game::Identical_Levels(*Shipped()->Chip_Level_Data, int(Shipped()->Layouts.size()), Level_Count());
    EXPECT_TRUE(same.empty()) << "levels " << same.front().first << " and " << same.front().second
                              << " play the same";
}

// The bot reads the score once the jars have stopped counting: a run that vanishes as the
// level ends resets the level score until its count-up ends, and a pass must not read 0.
TEST(Shipped_Levels, APassedLevelScoresItsTarget) {
    int passes = 0;
    for (int level = 1; level <= 6; ++level)
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            const auto r = game::Play_Fresh(Shipped(), level, game::Bot_Kind::Greedy, seed);
            if (!r.passed) continue;
            ++passes;
            EXPECT_EQ(r.score, r.target) << "level " << level << ", seed " << seed;
        }
    EXPECT_GT(passes, 0);
}

// Each block of five levels is its own test, so the blocks run side by side.
class Shipped_Level_Block : public ::testing::TestWithParam<int> {};

TEST_P(Shipped_Level_Block, EveryLevelIsPassedByTheExpertAtLeastOnce) {
    constexpr int kTries = 10;  // the hardest levels are passed about one play in three
    const int first = GetParam() * 5 + 1;
    if (first > Level_Count()) GTEST_SKIP() << "no levels from " << first;
    for (int level = first; level < first + 5 && level <= Level_Count(); ++level) {
        bool passed = false;
        for (int run = 0; run < kTries && !passed; ++run)
            passed = game::Play_Fresh(Shipped(), level, game::Bot_Kind::Expert, game::Report_Seed(7, level, run)).passed;
        EXPECT_TRUE(passed) << "level " << level << " was never passed in " << kTries << " plays";
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, Shipped_Level_Block, ::testing::Range(0, 24));

// 20 plays a level with each of two seeds, as the report plays. A level sitting where it should
// still measures outside its band now and then (about four levels a seed over the 100 bands, see
// docs/difficulty/README.md), so each seed may show a few and none far out; the two seeds'
// 40 plays a level together show a level that is in band only by luck.
TEST(Shipped_Levels, TheExpertPlaysEveryLevelNearItsBandAndLengthWithTwoSeeds) {
    constexpr int kRuns = 20, kMostOutsideASeed = 7, kMostOutsideTogether = 2;
    constexpr double kFarthest = 0.15, kLongest = 1.5;
    const auto file = pf::Content::standard().readJson("levels/curve.json");
    const auto curve = game::Difficulty_Curve::Parse(file.json, file.name);
    const int last = std::min(Level_Count(), curve.lastLevel);
    auto outside = [&](int level, double rate) {
        const auto band = curve.band(level);
        // Rates are whole plays over the runs: a small tolerance for the band's own rounding.
        return std::max(band.low - rate, rate - band.high);
    };
    std::vector<int> passes(size_t(last) + 1, 0);
    for (int seed : {1, 7}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto stats = game::Play_Levels(Shipped(), 1, last, {game::Bot_Kind::Expert}, kRuns, uint64_t(seed), 4);
        ASSERT_EQ(int(stats.size()), last);
        std::string list, far, slow;
        int count = 0;
        for (const auto& s : stats) {
            passes[size_t(s.level)] += s.passes;
            const double by = outside(s.level, double(s.passes) / s.runs);
            if (by > 1e-6) {
                ++count;
                list += " " + std::to_string(s.level);
            }
            if (by > kFarthest + 1e-6) far += " " + std::to_string(s.level);
            if (s.medianSeconds > kLongest * curve.seconds(s.level))
                slow += " " + std::to_string(s.level) + " (" + std::to_string(int(s.medianSeconds)) + " s)";
        }
        EXPECT_LE(count, kMostOutsideASeed) << "outside the expert's band:" << list;
        EXPECT_TRUE(far.empty()) << "more than " << kFarthest << " outside the band:" << far;
        EXPECT_TRUE(slow.empty()) << "over " << kLongest << " times the target length:" << slow;
    }
    std::string together;
    int count = 0;
    for (int level = 1; level <= last; ++level)
        if (outside(level, passes[size_t(level)] / (2.0 * kRuns)) > 1e-6) {
            ++count;
            together += " " + std::to_string(level);
        }
    EXPECT_LE(count, kMostOutsideTogether) << "outside the band over both seeds' plays:" << together;
}

}  // namespace
