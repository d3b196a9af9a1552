#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace pf {
class KeyValueStore;
}

namespace game {

class Chip;
class Chip_Stack;
class Grid_Tile;
struct Chips_Data;
struct Chips_Prefabs;

// The offering area: three slots, each holding a freshly built five-chip stack the player can
// drag onto the board. When all three have been placed a new set slides in. The colours grow
// with the player's level, and every few sets the middle run of each stack takes a colour that
// lies exposed at an open spot of the board, so the offer stays playable.
//
// Scene set-up (inside a World::BuildScope):
//   auto& g = obj.addComponent<Chip_Stack_Generator>();
//   g.Parent_ChipStacks = holder.ref();  g.Spawn_Positions = {a0.ref(), a1.ref(), a2.ref()};
//   g.Chips_Data = chipsData;  g.Chips_Prefabs = prefabs;
//   g.TurnSpawnChip_Panel = [](bool on) { /* show or hide the spawn-chips panel */ };
//
// Stacks collected in the runner are offered through the same slots (the runner side below).
class Chip_Stack_Generator : public pf::Component {
public:
    static pf::Ref<Chip_Stack_Generator> Instance;

    pf::Ref<pf::Object> Parent_ChipStacks;
    bool Spawn_Chipset_Auto = true;
    std::shared_ptr<const game::Chips_Data> Chips_Data;
    std::shared_ptr<const game::Chips_Prefabs> Chips_Prefabs;
    std::array<pf::Ref<pf::Object>, 3> Spawn_Positions;
    std::array<pf::Ref<pf::Object>, 3> ChipStacks;
    int32_t TotalNumberOfTimesTheChipsHasBeenSpawned = 0;
    std::vector<std::string> Chips_Sets;

    // Shows (true) or hides (false) the spawn-chips panel of the board screen. The scene wires
    // it to the screen manager; left empty, nothing is shown.
    std::function<void(bool)> TurnSpawnChip_Panel;

    void Generate_Random_ChipStack();
    void CheckForChips();
    void OnChipsPlaced_On_GridCell(Chip_Stack* chip_Stack, Grid_Tile* grid_Tile);
    void SpawnChips_AccordingToLevel();
    int32_t ChipNumber();
    void Renew_Stacks();

    // Runner side (Chip_Stack_Generator_Runner.cpp): stacks brought back from the runner wait
    // in Chips_Sets, each as its colour numbers bottom first joined by "," ("2,2,5"). The hub's
    // runner events reach these handlers; while Chips_Sets is empty the level side runs as if
    // there were no runner, and once a set waits it hands the slots over to
    // Generate_Runner_ChipStack (from CheckForChips and when the last offered stack is placed).
    void Generate_Runner_ChipStack();
    void SpawnChips_AccordingToRunner();
    void OnRunnerHome();
    void OnChipStackPickedInRunner(const std::vector<Chip*>& chip_Stack);
    void OnHurdleCollisionAbove();
    void OnHurdleCollisionBelow();
    // Opening the runner sets the board's offer aside (the stacks in their slots and the sets
    // still waiting); leaving the runner's home screen without running puts it back as it was.
    // A run started forgets it: what the run brings replaces it.
    void Restore_Set_Aside();
    // The game quits: the runner's old save key goes.
    static void Forget_Runner_Key(pf::KeyValueStore& store);

    // Number of colours in play at the current level (never more than the chip templates).
    int32_t Colors_In_Play() const;
    // Offered stacks, slot by slot (null for an empty slot).
    Chip_Stack* Offered(int slot) const;

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void Build_Stack(int slot);
    void Build_Runner_Stack(int slot, const std::string& set);
    void Spawn_Panel(bool on);
    bool Any_Offered() const;
    bool All_Slots_Empty() const { return !Any_Offered(); }

    std::array<std::string, 3> setAsideSlots_;
    std::vector<std::string> setAsideSets_;
};

// The set text of a collected stack: its colour numbers, bottom first, joined by ",".
std::string Runner_Set_Text(const std::vector<Chip*>& chips);
// The colours of a set text, or nothing when a part is not a colour number from 1 to
// `templates`.
std::optional<std::vector<int32_t>> Runner_Set_Colors(std::string_view set, size_t templates);

}  // namespace game
