#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/object/World.h"

namespace pf {
class Content;
}

namespace game {

// Chip tuning shared by the board, the offering and the runner.
struct Chips_Data {
    int MinNumberOfChipStack_ForCompleteStack = 10;
    int Min_Chips_In_Runner_Sets = 3;
    int Max_Chips_In_Runner_Sets = 6;
    float Vanishing_Time = 0.1f;
    float Vanishing_Time_Delay = 0.1f;
    float Chips_Jump_Time = 0.75f;
    float Multiple_Chips_Jump_Time_Gap = 0.1f;
    float Chips_Gap = 0.033f;
    pf::Template Chip_Stack;             // empty offered stack: a root with a Chip_Stack
    pf::Template Chip_Stack_For_Runner;  // empty runner-track stack

    static constexpr const char* File = "tuning/Chips_Data.json";
    // The most chips one stack or tile may be given by content (a tile's starting chips, a
    // runner set): far above any designed board, low enough that chains end in seconds.
    static constexpr int Max_Chips_Per_Tile = 100;
    // The numbers from content (templates are built by the scenes). Throws pf::ContentError
    // naming the file and field for a malformed file or a value the game cannot run with.
    static Chips_Data Load(const pf::Content& content);
    // The fields present in `j` over those of `base` (a layout's overrides start from the
    // shared tuning), checked as Load checks them; `where` prefixes every message.
    static Chips_Data Parse(const nlohmann::json& j, const std::string& where, const Chips_Data& base);
};

}  // namespace game
