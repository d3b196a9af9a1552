#pragma once
#include "core/Chip_Color.h"
#include "platform/object/Component.h"

namespace game {

// One chip; its object may carry count labels among its descendants.
class Chip : public pf::Component {
public:
    game::Chip_Color Chip_Color = game::Chip_Color::White;
};

}  // namespace game
