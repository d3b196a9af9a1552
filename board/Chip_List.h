#pragma once
#include <vector>

#include "board/rules/Pile.h"
#include "core/Chip_Color.h"

namespace pf {
class Object;
}

namespace game {

class Chip;

// Chip lists are bottom first: the last entry is the top chip.
using Chip_List = std::vector<Chip*>;

Chip* Top_Chip(const Chip_List& chips);
// Colour of the top chip, None for an empty list.
game::Chip_Color Top_Color(const Chip_List& chips);
// What the merge rules read of a pile (board/rules/Pile.h).
rules::Pile_Facts Pile_Facts_Of(const Chip_List& chips);
// Length of the run of the top chip's colour that ends at the top (0 for an empty list).
int Top_Run_Length(const Chip_List& chips);
// Every Chip on `root` and its descendants, inactive ones included, in hierarchy order
// (depth first, siblings in order), which is bottom-first order for chips built in order.
Chip_List Collect_Chips(const pf::Object& root);

}  // namespace game
