/*
 * Answers questions about a bottom-first chip list by reading from its back, and gathers such a
 * list from an object tree.
 */
#include "board/Chip_List.h"

#include "board/Chip.h"
#include "platform/object/Object.h"

namespace game {

Chip* Top_Chip(const Chip_List& chips) {
    return chips.empty() ? nullptr : chips.back();
}

game::Chip_Color Top_Color(const Chip_List& chips) {
    return chips.empty() ? game::Chip_Color::None : chips.back()->Chip_Color;
}

int Top_Run_Length(const Chip_List& chips) {
    if (chips.empty()) return 0;
    const auto color = chips.back()->Chip_Color;
    int n = 0;
    // Walks down from the top to the first other colour: A, B, A, A gives 2.
    for (auto it = chips.rbegin(); it != chips.rend() && (*it)->Chip_Color == color; ++it) ++n;
    return n;
}

Chip_List Collect_Chips(const pf::Object& root) {
    return root.getComponentsInChildren<Chip>(true);
}

}  // namespace game
