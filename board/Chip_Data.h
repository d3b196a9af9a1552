#pragma once
#include "platform/object/World.h"

namespace game {

// One entry of the chip template table.
struct Chip_Data {
    pf::Template Chip;  // builds one chip object carrying a Chip of its colour
};

}  // namespace game
