/*
 * Finds a colour's template by table index; the pointer returned leads into chips and is invalid
 * once that vector reallocates.
 */
#include "board/Chips_Prefabs.h"

namespace game {

const pf::Template* Chips_Prefabs::Template_For(game::Chip_Color color) const {
    const int32_t k = templateIndex(color);
    if (k < 0 || k >= int32_t(chips.size())) return nullptr;
    return &chips[size_t(k)].Chip;
}

}  // namespace game
