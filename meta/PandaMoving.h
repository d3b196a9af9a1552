#pragma once
#include "platform/material/Animator.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/path/PathFollower.h"

namespace game {

// A character walking its path on the island screen, standing still for Wait_Time at every
// stop marker (an object tagged "Panda") it walks into.
class PandaMoving : public pf::Component {
public:
    pf::Ref<pf::PathFollower> pathFollower;
    pf::Ref<pf::Animator> animator;  // may be absent
    float Wait_Time = 3.0f;

    static constexpr const char* Stop_Tag = "Panda";

    void Start_Moving();
    void Stop_Moving();

    void onEnable() override;
    void onTriggerEnter(pf::Object& other) override;
};

}  // namespace game
