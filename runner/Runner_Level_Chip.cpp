/*
 * Turns the Player's touch into a pickup event, then destroys the pickup; a Chip is looked for
 * before a Chip_Stack.
 */
#include "runner/Runner_Level_Chip.h"

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "core/Game_Controller.h"
#include "platform/object/World.h"

namespace game {

void Runner_Level_Chip::onTriggerEnter(pf::Object& other) {
    if (other.tag != "Player" || gameObject().destroyed()) return;
    auto hub = Game_Controller::instance;
    if (Chip* chip = getComponent<Chip>()) {
        if (hub) hub->ChipPickedInRunner(chip);
    } else if (Chip_Stack* stack = getComponent<Chip_Stack>()) {
        if (hub) hub->ChipStackPickedInRunner(stack->chip_stack);
    } else {
        return;
    }
    // Comes after the event, whose handler is given a pointer to the chip.
    world().destroy(&gameObject());
}

}  // namespace game
