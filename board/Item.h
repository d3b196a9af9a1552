#pragma once
#include "platform/object/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

// A user-interface entry of the island screens: a picture and a button.
class Item : public pf::Component {
public:
    pf::Ref<pf::Image> Image;
    pf::Ref<pf::Button> Button;
};

}  // namespace game
