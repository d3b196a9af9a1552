#pragma once
#include <vector>

#include "core/Chip_Color.h"

namespace game {

// One goal jar: the colours it collects.
struct Jar {
    std::vector<game::Chip_Color> Chip_Color;
};

}  // namespace game
