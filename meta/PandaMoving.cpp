/*
 * Starts and stops the path follower together with the matching animation, each working without
 * the other if one is absent.
 */
#include "meta/PandaMoving.h"

#include "platform/object/Object.h"

namespace game {

// Walking begins at each enable, not just the first.
void PandaMoving::onEnable() {
    Start_Moving();
}

void PandaMoving::Start_Moving() {
    if (pathFollower) {
        pathFollower->walkToStart = true;
        pathFollower->play();
    }
    if (animator) animator->play("Walk");
}

void PandaMoving::Stop_Moving() {
    if (pathFollower) pathFollower->stop();
    if (animator) animator->play("Idle");
}

void PandaMoving::onTriggerEnter(pf::Object& other) {
    if (other.tag != Stop_Tag) return;
    Stop_Moving();
    invoke(
        Wait_Time, [this] { Start_Moving(); }, pf::TimeKind::Real);
}

}  // namespace game
