/*
 * Switches the scene between board and runner mode on the hub's two home events, subscribed to in
 * start; each handler reverses the other's switches. Nothing here sets the opening mode.
 */
#include "core/Managers_Controller.h"

#include "core/Game_Controller.h"
#include "platform/object/World.h"

namespace game {

void Managers_Controller::start() {
    auto hub = Game_Controller::instance;
    if (!hub) {
        world().log().error(
            "Managers_Controller: no Game_Controller in the scene; runner mode cannot be switched");
        return;
    }
    // Tied to life(), so the captured this is not used once the component is gone.
    hub->OnRunnerHome.subscribe(life(), [this] { OnRunnerHome(); });
    hub->OnHome.subscribe(life(), [this] { OnHome(); });
}

void Managers_Controller::OnRunnerHome() {
    if (input_Manager) input_Manager->setEnabled(false);
    if (chip_stack_generator) chip_stack_generator->setEnabled(false);
    if (Runner_Object) Runner_Object->setActive(true);
}

void Managers_Controller::OnHome() {
    if (input_Manager) input_Manager->setEnabled(true);
    if (chip_stack_generator) chip_stack_generator->setEnabled(true);
    if (Runner_Object) Runner_Object->setActive(false);
}

}  // namespace game
