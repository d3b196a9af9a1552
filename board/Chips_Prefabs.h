#pragma once
#include <vector>

#include "board/Chip_Data.h"
#include "core/Chip_Color.h"

namespace game {

// Chip templates: entry k builds colour k+1. Its length is the number of colours on offer.
struct Chips_Prefabs {
    std::vector<Chip_Data> chips;

    // Template of a colour, or nullptr when the table has no entry for it.
    const pf::Template* Template_For(game::Chip_Color color) const;
};

}  // namespace game
