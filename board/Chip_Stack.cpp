/*
 * Keeps a stack's chip list and shows the top run's length on its top chip.
 */
#include "board/Chip_Stack.h"

#include <string>

#include "board/Chip.h"
#include "board/Chip_Labels.h"
#include "platform/object/Object.h"

namespace game {

void Chip_Stack::awake() {
    // A list filled before awake is kept; an empty one is gathered from the descendants.
    if (chip_stack.empty()) chip_stack = Collect_Chips(gameObject());
    if (!chip_stack.empty()) Adjust_Text();
}

void Chip_Stack::Get_ChipsReferences() {
    chip_stack.clear();
    chip_stack = Collect_Chips(gameObject());
    if (!chip_stack.empty()) Adjust_Text();
}

void Chip_Stack::Adjust_Text() {
    Chip* top = Top_Chip(chip_stack);
    // A listed chip may already be destroyed, so its object must not be touched.
    if (!top || top->destroyed()) return;
    Show_Count_On_Labels(top->gameObject(), Top_Run_Length(chip_stack));
}

}  // namespace game
