// The offering's runner side: what the generator does with the stacks the runner character
// collects. The level side (Chip_Stack_Generator.cpp) calls in here once a set waits.
#include "core/Sound_Manager.h"
#include "input/Chip_Stack_Generator.h"

namespace game {

// Builds the waiting sets into the slots, but only into an empty offering: a set never pushes
// out a stack the player has not placed yet.
void Chip_Stack_Generator::Generate_Runner_ChipStack() {
    if (!All_Slots_Empty()) return;
    if (auto s = Sound_Manager::instance) s->PlayOneShot(s->StackCreated, 1);
    SpawnChips_AccordingToRunner();
}

// The runner's results fill these in: building the slots from Chips_Sets, clearing the offer
// and the sets when the runner opens, recording a picked stack and dropping sets on hurdles.
// Until then no set is ever recorded, so the level side never waits on one.
void Chip_Stack_Generator::SpawnChips_AccordingToRunner() {}
void Chip_Stack_Generator::OnRunnerHome() {}
void Chip_Stack_Generator::OnChipStackPickedInRunner(const std::vector<Chip*>&) {}
void Chip_Stack_Generator::OnHurdleCollisionAbove() {}
void Chip_Stack_Generator::OnHurdleCollisionBelow() {}

}  // namespace game
