#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

struct Chip_Level_Data;
struct Island_Content;

// How fast a player who passes every level builds the islands: each pass pays the level's score
// target in balls, and every ball goes into the house under construction.
struct Economy_Pace {
    struct Level {
        int level = 0;           // 1-based
        int32_t balls = 0;       // paid by this level
        int64_t totalBalls = 0;  // paid by levels 1 .. level
        int island = -1;         // the house under construction once they are spent (-1: all built)
        int house = -1;
        std::vector<std::string> finished;  // houses finished with this level's balls, "Island house n"
    };
    std::vector<Level> levels;
    std::vector<int> islandFinishedAfter;  // per island: the level whose balls finish it (0: later)
    std::vector<std::string> islandNames;
    std::vector<int64_t> islandTotals;  // balls each island takes
};

// The pace over levels 1 .. `lastLevel`, or on until every island is built when that is later
// (at most `limit` levels).
Economy_Pace Pace_Of(const Chip_Level_Data& goals, const Island_Content& islands, int lastLevel,
                     int limit = 500);
nlohmann::ordered_json Pace_Json(const Economy_Pace& pace);
// A chart of the balls paid against the prices of the houses, level by level.
std::string Pace_Svg(const Economy_Pace& pace);
inline constexpr double Pace_Svg_Height = 420;
// One line per island for the report's output.
std::string Pace_Summary(const Economy_Pace& pace);
// The opening of a report chart: the svg element, a white ground and a centred title at `titleY`.
std::string Svg_Open(double width, double height, double titleY, const std::string& title);
// Stacks two complete SVG pictures into one, the first above the second.
std::string Stack_Svgs(const std::string& upper, double upperHeight, const std::string& lower,
                       double lowerHeight, double width);

}  // namespace game
