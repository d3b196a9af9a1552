/*
 * Keeps three slots filled with chip stacks for the player to place. The first offer is made on
 * start; after that each placed stack empties its slot, and once all three are empty the next set
 * comes from the waiting runner sets if there are any, otherwise from random building. Every
 * refill path checks that the slots are empty first, so callers may ask for one freely. The spawn
 * counter is shared state: it decides which random sets get a colour matched to the board.
 */
#include "input/Chip_Stack_Generator.h"

#include <algorithm>

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "board/Chips_Prefabs.h"
#include "board/Grid_Controller.h"
#include "core/Game_Controller.h"
#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "platform/object/World.h"
#include "platform/tween/Tween.h"

namespace game {

pf::Ref<Chip_Stack_Generator> Chip_Stack_Generator::Instance;

namespace {
constexpr int kChipsPerStack = 5;
}

void Chip_Stack_Generator::awake() {
    Instance = this;
}

void Chip_Stack_Generator::onDestroy() {
    // A later generator may already have registered itself in awake, and its registration must
    // survive this one's end.
    if (Instance.get() == this) Instance.reset();
}

void Chip_Stack_Generator::start() {
    if (auto hub = Game_Controller::instance) {
        hub->OnChipsPlaced_On_GridCell.subscribe(
            life(), [this](Chip_Stack* s, Grid_Tile* t) { OnChipsPlaced_On_GridCell(s, t); });
        hub->OnHome.subscribe(life(), [this] { CheckForChips(); });
        hub->OnRunnerHome.subscribe(life(), [this] { OnRunnerHome(); });
        hub->OnRunnerStarted.subscribe(life(), [this] {
            setAsideSlots_ = {};
            setAsideSets_ = {};
        });
        hub->OnChipStackPickedInRunner.subscribe(
            life(), [this](const std::vector<Chip*>& chips) { OnChipStackPickedInRunner(chips); });
        hub->OnHurdleCollisionAbove.subscribe(life(), [this] { OnHurdleCollisionAbove(); });
        hub->OnHurdleCollisionBelow.subscribe(life(), [this] { OnHurdleCollisionBelow(); });
    } else {
        world().log().error(
            "Chip_Stack_Generator: no Game_Controller in the scene; placed stacks are not replaced");
    }
    // Normally the first call fills the slots and CheckForChips then finds them taken, leaving any
    // waiting runner sets for later.
    Generate_Random_ChipStack();
    CheckForChips();
    Spawn_Panel(false);
}

bool Chip_Stack_Generator::Any_Offered() const {
    return std::any_of(ChipStacks.begin(), ChipStacks.end(),
                       [](const pf::Ref<pf::Object>& s) { return bool(s); });
}

Chip_Stack* Chip_Stack_Generator::Offered(int slot) const {
    if (slot < 0 || slot >= int(ChipStacks.size()) || !ChipStacks[size_t(slot)]) return nullptr;
    return ChipStacks[size_t(slot)]->getComponent<Chip_Stack>();
}

void Chip_Stack_Generator::Spawn_Panel(bool on) {
    if (TurnSpawnChip_Panel) TurnSpawnChip_Panel(on);
}

void Chip_Stack_Generator::Generate_Random_ChipStack() {
    // One unplaced stack is enough to block a new set. Renew_Stacks therefore has to empty the
    // slots before calling this.
    if (Any_Offered()) return;
    if (Parent_ChipStacks) Parent_ChipStacks->transform().setLocalPosition({1, 0, 0});
    if (auto s = Sound_Manager::instance) s->PlayOneShot(s->StackCreated, 1);
    SpawnChips_AccordingToLevel();
    // Raised after building, so the first set is built with the counter still at 0.
    ++TotalNumberOfTimesTheChipsHasBeenSpawned;
    if (Parent_ChipStacks) {
        auto& tweens = world().service<pf::Tweens>();
        // A renewal during the slide restarts it; two slides would pull at the same holder.
        tweens.killAll(*Parent_ChipStacks);
        tweens.moveX(*Parent_ChipStacks, 0.0f, 1.0f);
    }
}

void Chip_Stack_Generator::CheckForChips() {
    if (Chips_Sets.empty()) {
        Generate_Random_ChipStack();
        return;
    }
    Spawn_Panel(false);
    Generate_Runner_ChipStack();
}

int32_t Chip_Stack_Generator::Colors_In_Play() const {
    const int32_t interval = PP::LevelsIntervalForNewChip();
    // In 64 bits: a tuned start of 2^31 - 1 colours, or the lowest level over an interval
    // of -1, must not wrap.
    const int64_t growth = interval == 0 ? 0 : int64_t(PP::CurrentLevel()) / interval;
    const int64_t templates = Chips_Prefabs ? int64_t(Chips_Prefabs->chips.size()) : 0;
    return int32_t(std::clamp<int64_t>(PP::SpawnMode_Level_StartingChips() + growth, 0, templates));
}

int32_t Chip_Stack_Generator::ChipNumber() {
    return world().random().range(0, Colors_In_Play());
}

void Chip_Stack_Generator::SpawnChips_AccordingToLevel() {
    for (int i = 0; i < 3; ++i) Build_Stack(i);
}

void Chip_Stack_Generator::Build_Stack(int slot) {
    pf::Object* anchor = Spawn_Positions[size_t(slot)].get();
    if (!Chips_Data || !Chips_Data->Chip_Stack) {
        world().log().error(
            "Chip_Stack_Generator: Chips_Data has no Chip_Stack template; nothing is offered");
        return;
    }
    pf::Object& stack = world().instantiate(Chips_Data->Chip_Stack, anchor);
    // The slot counts as taken from here on, even if some chips are left out below.
    ChipStacks[size_t(slot)] = stack.ref();

    const int32_t c1 = ChipNumber();
    int32_t c2 = ChipNumber();
    // With a single colour in play no second colour exists: the middle run repeats the bottom.
    if (Colors_In_Play() >= 2)
        while (c2 == c1) c2 = ChipNumber();
    else
        c2 = c1;
    const int32_t c3 = ChipNumber();

    const int32_t t = TotalNumberOfTimesTheChipsHasBeenSpawned;
    const int32_t m = PP::TreisInterval_ForgridOpenTopChips();
    // With an interval of 3 the sets built at counter 3, 6, 9 qualify. The test for t > 1 keeps
    // out the first set, since 0 divides by anything, and the test for 0 avoids a division by
    // zero.
    if (m != 0 && t % m == 0 && t > 1) {
        if (auto grid = Grid_Controller::instance) {
            const auto open = grid->TypesOf_ChipsColors_WithOpenTiles();
            // Colour numbers start at 1 and template entries at 0, hence the subtraction. This
            // choice may equal the bottom colour again.
            if (!open.empty()) c2 = toInt(open[size_t(world().random().range(0, int(open.size())))]) - 1;
        }
    }

    const int r1 = world().random().range(0, 4);
    const int r2 = world().random().range(0, 3);
    // The draws leave out their upper bound, so r1 + r2 is at most 3 + 2 and r3 never goes
    // negative. Draws of 3 and 1 leave 1 for the top; draws of 0 and 0 give five chips of c3.
    const int r3 = kChipsPerStack - r1 - r2;
    const int32_t runs[3][2] = {{c1, r1}, {c2, r2}, {c3, r3}};
    const float gap = Chips_Data->Chips_Gap;
    // Counts on across the three runs to give each chip its height. A chip left out still uses up
    // its place.
    int j = 0;
    for (const auto& run : runs) {
        const int32_t index = run[0];
        const bool known = Chips_Prefabs && index >= 0 && index < int32_t(Chips_Prefabs->chips.size()) &&
                           Chips_Prefabs->chips[size_t(index)].Chip;
        for (int k = 0; k < run[1]; ++k, ++j) {
            if (!known) {
                world().log().error("Chip_Stack_Generator: no chip template at entry " +
                                    std::to_string(index) + " of Chips_Prefabs; the chip is left out");
                continue;
            }
            pf::Object& chip = world().instantiate(Chips_Prefabs->chips[size_t(index)].Chip, &stack);
            chip.transform().setLocalPosition({0, gap * float(j), 0});
        }
    }
    if (auto* s = stack.getComponent<Chip_Stack>()) s->Get_ChipsReferences();
}

void Chip_Stack_Generator::OnChipsPlaced_On_GridCell(Chip_Stack* chip_Stack, Grid_Tile*) {
    // Only the reference is dropped; the stack object lives on.
    for (auto& slot : ChipStacks)
        if (slot && chip_Stack && slot.get() == &chip_Stack->gameObject()) slot.reset();
    if (Any_Offered()) return;
    if (!Chips_Sets.empty()) {
        Generate_Runner_ChipStack();
        return;
    }
    // With automatic spawning the panel is closed again at once; without it, it stays up and the
    // slots stay empty until a refill is asked for.
    Spawn_Panel(true);
    if (Spawn_Chipset_Auto) {
        Generate_Random_ChipStack();
        Spawn_Panel(false);
    }
}

void Chip_Stack_Generator::Renew_Stacks() {
    for (auto& slot : ChipStacks)
        if (slot) world().destroy(slot.get());
    // Cleared explicitly so that the next call sees an empty offering. The new set is random even
    // when runner sets wait; those stay queued.
    for (auto& slot : ChipStacks) slot.reset();
    Generate_Random_ChipStack();
    Spawn_Panel(false);
}

}  // namespace game
