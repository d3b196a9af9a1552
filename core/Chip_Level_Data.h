#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/Single_Level_Data.h"

namespace pf {
class Content;
}

namespace game {

// Per-level goals: entry i is level index i.
struct Chip_Level_Data {
    std::vector<game::Single_Level_Data> Single_Level_Data;

    // Levels past the last entry replay the last ten entries in turn (all entries when there
    // are fewer than ten), so progression never runs out of goals. A negative index reads as 0.
    // With no entries at all this is an empty level (no jars, target 0).
    const game::Single_Level_Data& Level(int index) const;
    static constexpr int Repeat_Window = 10;

    static constexpr const char* File = "levels/goals.json";
    // Throws pf::ContentError naming the file and entry for a malformed list, an unknown colour,
    // a jar count outside 1..3, or Chip_Score values that do not match the jars.
    static Chip_Level_Data Load(const pf::Content& content);
    // The same from parsed JSON; `where` names the file in messages.
    static Chip_Level_Data Parse(const nlohmann::json& j, const std::string& where);
};

}  // namespace game
