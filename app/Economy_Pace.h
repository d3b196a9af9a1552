#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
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
        std::vector<int> ballsTo;           // the islands this level's balls go into, in order
    };
    std::vector<Level> levels;
    std::vector<int> islandFinishedAfter;  // per island: the level whose balls finish it (0: later)
    std::vector<std::string> islandNames;
    std::vector<int64_t> islandTotals;  // balls each island takes
    std::vector<int> houseFinishedAfter;  // per house, in building order: the level finishing it (0: later)
};

// The pace over levels 1 .. `lastLevel`, or on until every island is built when that is later
// (at most `limit` levels).
Economy_Pace Pace_Of(const Chip_Level_Data& goals, const Island_Content& islands, int lastLevel,
                     int limit = 500);
nlohmann::ordered_json Pace_Json(const Economy_Pace& pace);
// A chart of the balls paid against the prices of the houses, level by level.
std::string Pace_Svg(const Economy_Pace& pace);
inline constexpr double Pace_Svg_Height = 460;
// One line per island for the report's output.
std::string Pace_Summary(const Economy_Pace& pace);

// What the coins come from and what they buy: the pass screen's coins (Next, or doubled after
// a rewarded advertisement), the apples of every finished house's tree each time it ripens, and
// the power-up prices.
struct Coin_Rules {
    int32_t passCoins = 0;
    int32_t doubledCoins = 0;
    int32_t treeApples = 0;       // a harvest pays one coin an apple
    double harvestMinutes = 60;  // a tree ripens this long after its house is finished or harvested
    struct Price {
        std::string name;
        int32_t coins = 0;
    };
    std::vector<Price> prices;
};

// How long a level takes the player: a play's median length and the share of plays passed.
struct Level_Time {
    int level = 0;
    double seconds = 0;
    double passRate = 1;
};

// The coins of a player who passes every level as `times` says (retrying a failed level until
// it is passed: 1 / pass rate plays a pass), harvests every ripe tree on the island screen after
// each pass and spends nothing. Only the board's time counts: the screens between levels make
// real play longer, so the harvests come at least this often.
struct Coin_Pace {
    struct Level {
        int level = 0;
        double minutes = 0;     // of play by the end of this level
        int64_t passes = 0;     // coins from Next on the pass screens so far
        int64_t doubled = 0;    // ... from the doubled reward every time instead
        int64_t harvests = 0;   // ... from harvests
        int trees = 0;          // trees growing (one a finished house)
    };
    struct Afford {
        std::string name;
        int32_t price = 0;
        // The first level by whose end the coins so far reach the price (0: never within the levels).
        int byPasses = 0, byDoubled = 0, byPassesAndHarvests = 0, byDoubledAndHarvests = 0;
    };
    Coin_Rules rules;
    std::vector<Level> levels;
    std::vector<Afford> affordable;
};
Coin_Pace Coins_Of(const Economy_Pace& pace, const std::vector<Level_Time>& times, const Coin_Rules& rules);
nlohmann::ordered_json Coins_Json(const Coin_Pace& coins);
// The coins over the levels in the three ways of earning them, against the prices.
std::string Coins_Svg(const Coin_Pace& coins);
inline constexpr double Coins_Svg_Height = 420;
// What the coins buy at a few points of the journey, for the report's output.
std::string Coins_Summary(const Coin_Pace& coins);
// The opening of a report chart: the svg element, a white ground and a centred title at `titleY`.
std::string Svg_Open(double width, double height, double titleY, const std::string& title);
// Stacks complete SVG pictures into one, each below the one before; with their heights.
std::string Stack_Svgs(const std::vector<std::pair<std::string, double>>& pictures, double width);

}  // namespace game
