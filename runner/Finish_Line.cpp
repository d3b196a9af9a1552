/*
 * Tells the game controller the run is complete when an object with a Character_Controller enters
 * this trigger.
 */
#include "runner/Finish_Line.h"

#include "core/Game_Controller.h"
#include "platform/object/Object.h"
#include "runner/Character_Controller.h"

namespace game {

void Finish_Line::onTriggerEnter(pf::Object& other) {
    if (!other.getComponent<Character_Controller>()) return;
    if (auto hub = Game_Controller::instance) hub->RunnerCompleted();
}

}  // namespace game
