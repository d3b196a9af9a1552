#pragma once
#include "platform/object/Component.h"

namespace game {

// A hurdle on the runner track: the character's first contact knocks the oldest collected
// stack off (the hurdle-from-below event); later contacts of the same hurdle cost nothing.
class Obstacles : public pf::Component {
public:
    bool collided = false;

    void onTriggerEnter(pf::Object& other) override;
};

}  // namespace game
