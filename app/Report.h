#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/Bot_Driver.h"
#include "core/Chip_Level_Data.h"

namespace game {

struct Board_Content;
struct Options;

// The designed difficulty: the band the expert's pass rate should lie in at each level and the
// level length aimed at (content/levels/curve.json; docs/difficulty/README.md explains it).
// The first levels are nearly always passed; after them the target falls from `from` to `to`
// by the last level, in blocks of `block` levels: a relief level opens each block, the target
// then ramps down across it, and its last level is the hard one.
struct Difficulty_Curve {
    int easyTo = 10;        // levels 1..easyTo: the easy band
    double easyLow = 0.9;   // lowest pass rate of the easy band
    int lastLevel = 100;    // where the trend reaches `to` (and stays after)
    int block = 10;
    double from = 0.92, to = 0.45;
    double relief = 0.1, rampStart = 0.06, rampEnd = -0.06, hard = -0.15;
    double halfWidth = 0.2;
    double secondsFrom = 20, secondsTo = 120;

    struct Band {
        double low = 0, target = 0, high = 1;
    };
    Band band(int level) const;      // 1-based
    double seconds(int level) const;  // target median length of a level the expert plays

    // Errors name the file and the field.
    static Difficulty_Curve Parse(const nlohmann::json& j, const std::string& where);
};

// One level played by one bot `runs` times.
struct Level_Stats {
    int level = 0;
    Bot_Kind bot = Bot_Kind::Greedy;
    int runs = 0;
    int passes = 0;
    int unfinished = 0;  // neither passed nor failed within the bot's limits
    double medianMoves = 0;
    double medianMovesToPass = -1;  // -1: never passed
    double medianSeconds = 0;
};

// Plays one level with a fresh in-memory save, headless: what the report runs per entry.
Bot_Result Play_Fresh(std::shared_ptr<const Board_Content> content, int level, Bot_Kind bot, uint64_t seed);
// The seed of run `run` of `level` in a report seeded with `seed` (both bots share it).
uint64_t Report_Seed(uint64_t seed, int level, int run);

Level_Stats Summarise(int level, Bot_Kind bot, const std::vector<Bot_Result>& runs);
// Plays levels from..to `runs` times with each of `bots` (run r of a level seeded by
// Report_Seed(seed, level, r)) in `jobs` worker processes; one entry a level and bot, by level.
// Throws std::runtime_error when a worker cannot start or fails.
std::vector<Level_Stats> Play_Levels(std::shared_ptr<const Board_Content> content, int from, int to,
                                     const std::vector<Bot_Kind>& bots, int runs, uint64_t seed, int jobs);
nlohmann::ordered_json Report_Json(const std::vector<Level_Stats>& stats, const Options& o,
                                   const Difficulty_Curve& curve = {});
std::string Report_Svg(const std::vector<Level_Stats>& stats, const Difficulty_Curve& curve = {});

// Pairs of levels (1-based, a < b) among the first `levels` that would play the same: the same
// layout, the same number of colours offered and the same goals (jar by jar, its colours in
// any order and its target). Colours in play follow the offering's default tuning.
std::vector<std::pair<int, int>> Identical_Levels(const game::Chip_Level_Data& goals, int layoutCount, int levels);

// `stackisles report ...`: returns the exit status.
int Run_Report(const Options& o);

}  // namespace game
