#pragma once
#include "platform/object/Component.h"

namespace game {

// A pickup on the runner track: its object carries a single Chip or a Chip_Stack and a trigger
// volume. The character ("Player") touching it raises the matching pickup event once and the
// pickup is gone. An object carrying neither is never consumed.
class Runner_Level_Chip : public pf::Component {
public:
    void onTriggerEnter(pf::Object& other) override;
};

}  // namespace game
