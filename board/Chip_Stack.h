#pragma once
#include "board/Chip_List.h"
#include "platform/object/Component.h"

namespace game {

// The root of a stack of chips (offered, lifted by the hand, or on a runner track). Its chips
// are descendants of the root; chip_stack lists them bottom first.
class Chip_Stack : public pf::Component {
public:
    Chip_List chip_stack;

    // Rebuilds chip_stack from the root's descendants; call after adding chips by hand.
    void Get_ChipsReferences();
    // Shows the top run's length on the top chip's active labels.
    void Adjust_Text();

    void awake() override;
};

}  // namespace game
