#pragma once
#include <vector>

#include "core/Jar.h"

namespace game {

// The goals of one level: one to three jars, and the target count of each (same order).
struct Single_Level_Data {
    bool Use_All_Chips = false;  // true: every completed colour counts; false: only a jar's own
    std::vector<game::Jar> Jar;
    std::vector<int> Chip_Score;

    // Sum of the jar targets.
    int Total_Score() const;
};

}  // namespace game
