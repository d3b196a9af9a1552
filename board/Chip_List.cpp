/*
 * Answers questions about a bottom-first pile: the top chip and colour come from its last entry,
 * run lengths from what rules::Read_Pile makes of the colours as integers, and Collect_Chips
 * builds such a list from an object tree.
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

rules::Pile_Facts Pile_Facts_Of(const Chip_List& chips) {
    return rules::Read_Pile(chips, [](const Chip* c) { return toInt(c->Chip_Color); });
}

int Top_Run_Length(const Chip_List& chips) {
    return Pile_Facts_Of(chips).topRun;
}

Chip_List Collect_Chips(const pf::Object& root) {
    return root.getComponentsInChildren<Chip>(true);
}

}  // namespace game
