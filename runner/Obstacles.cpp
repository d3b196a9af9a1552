/*
 * Reports this hurdle's first contact with an object tagged Player to the game controller, then
 * ignores the rest.
 */
#include "runner/Obstacles.h"

#include "core/Game_Controller.h"
#include "platform/object/Object.h"

namespace game {

void Obstacles::onTriggerEnter(pf::Object& other) {
    if (collided || other.tag != "Player") return;
    collided = true;
    if (auto hub = Game_Controller::instance) hub->HurdleCollisionBelow();
}

}  // namespace game
