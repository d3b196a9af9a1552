#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Bot.h"

namespace game {

struct Board_Content;
struct Options;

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
nlohmann::ordered_json Report_Json(const std::vector<Level_Stats>& stats, const Options& o);
std::string Report_Svg(const std::vector<Level_Stats>& stats);

// `stackisles report ...`: returns the exit status.
int Run_Report(const Options& o);

}  // namespace game
