#pragma once
#include "platform/object/Component.h"

namespace game {

// A hurdle on the runner track: the character's first contact knocks the oldest collected
// stack off (the hurdle-from-below event); later contacts of the same hurdle in the same visit
// cost nothing. The track objects live as long as the board scene, so every showing of the
// track (each visit) stands the hurdle up again.
class Obstacles : public pf::Component {
public:
    bool collided = false;

    void onEnable() override { collided = false; }
    void onTriggerEnter(pf::Object& other) override;
};

}  // namespace game
