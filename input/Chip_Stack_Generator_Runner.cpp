// The offering's runner side: what the generator does with the stacks the runner character
// collects. The level side (Chip_Stack_Generator.cpp) calls in here once a set waits.
#include <charconv>
#include <optional>

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "board/Chips_Data.h"
#include "board/Chips_Prefabs.h"
#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "input/Chip_Stack_Generator.h"
#include "platform/object/World.h"
#include "platform/store/KeyValueStore.h"

namespace game {

std::string Runner_Set_Text(const std::vector<Chip*>& chips) {
    std::string text;
    for (const Chip* c : chips) {
        if (!c) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(toInt(c->Chip_Color));
    }
    return text;
}

std::optional<std::vector<int32_t>> Runner_Set_Colors(std::string_view set, size_t templates) {
    std::vector<int32_t> out;
    size_t b = 0;
    while (true) {
        const size_t e = std::min(set.find(',', b), set.size());
        int32_t c = 0;
        const char* first = set.data() + b;
        const char* last = set.data() + e;
        auto [end, error] = std::from_chars(first, last, c);
        if (first == last || error != std::errc() || end != last || c < 1 || size_t(c) > templates)
            return std::nullopt;
        out.push_back(c);
        if (e == set.size()) break;
        b = e + 1;
    }
    return out;
}

// Builds the waiting sets into the slots, but only into an empty offering: a set never pushes
// out a stack the player has not placed yet.
void Chip_Stack_Generator::Generate_Runner_ChipStack() {
    if (!All_Slots_Empty()) return;
    if (auto s = Sound_Manager::instance) s->PlayOneShot(s->StackCreated, 1);
    SpawnChips_AccordingToRunner();
}

// Three sets at a time, oldest first; fewer than three leave the other slots empty. The stacks
// stand where they are built: no slide, and they are not counted as a spawned set.
void Chip_Stack_Generator::SpawnChips_AccordingToRunner() {
    const size_t n = std::min<size_t>(Chips_Sets.size(), 3);
    if (n == 0) return;
    const std::vector<std::string> taken(Chips_Sets.begin(), Chips_Sets.begin() + std::ptrdiff_t(n));
    Chips_Sets.erase(Chips_Sets.begin(), Chips_Sets.begin() + std::ptrdiff_t(n));
    for (size_t i = 0; i < n; ++i) Build_Runner_Stack(int(i), taken[i]);
    // Every set was unreadable: an empty offering would never be refilled, since nothing is
    // left to place. Take the next sets, or a random set once none wait.
    if (All_Slots_Empty()) CheckForChips();
}

void Chip_Stack_Generator::Build_Runner_Stack(int slot, const std::string& set) {
    if (!Chips_Data || !Chips_Data->Chip_Stack) {
        world().log().error(
            "Chip_Stack_Generator: Chips_Data has no Chip_Stack template; nothing is offered");
        return;
    }
    const size_t templates = Chips_Prefabs ? Chips_Prefabs->chips.size() : 0;
    const auto colors = Runner_Set_Colors(set, templates);
    if (!colors) {
        world().log().error("Chip_Stack_Generator: the runner set \"" + set +
                            "\" names a colour with no chip template; it is left out");
        return;
    }
    pf::Object& stack = world().instantiate(Chips_Data->Chip_Stack, Spawn_Positions[size_t(slot)].get());
    ChipStacks[size_t(slot)] = stack.ref();
    const float gap = Chips_Data->Chips_Gap;
    for (size_t j = 0; j < colors->size(); ++j) {
        pf::Object& chip = world().instantiate(Chips_Prefabs->chips[size_t((*colors)[j] - 1)].Chip, &stack);
        chip.transform().setLocalPosition({0, gap * float(j), 0});
    }
    if (auto* s = stack.getComponent<Chip_Stack>()) s->Get_ChipsReferences();
}

// Opening the runner throws away what the board still offers and whatever sets still wait,
// keeping their colours in case the player turns back before running.
void Chip_Stack_Generator::OnRunnerHome() {
    for (size_t i = 0; i < ChipStacks.size(); ++i) {
        auto& slot = ChipStacks[i];
        const Chip_Stack* stack = slot ? slot->getComponent<Chip_Stack>() : nullptr;
        setAsideSlots_[i] = stack ? Runner_Set_Text(stack->chip_stack) : std::string();
        if (slot) world().destroy(slot.get());
        slot.reset();
    }
    setAsideSets_ = std::move(Chips_Sets);
    Chips_Sets = {};
}

void Chip_Stack_Generator::Restore_Set_Aside() {
    for (size_t i = 0; i < setAsideSlots_.size(); ++i)
        if (!setAsideSlots_[i].empty() && !ChipStacks[i]) Build_Runner_Stack(int(i), setAsideSlots_[i]);
    if (Chips_Sets.empty()) Chips_Sets = std::move(setAsideSets_);
    setAsideSlots_ = {};
    setAsideSets_ = {};
}

void Chip_Stack_Generator::OnChipStackPickedInRunner(const std::vector<Chip*>& chip_Stack) {
    Chips_Sets.push_back(Runner_Set_Text(chip_Stack));
}

// A hurdle from above costs the newest stack, one from below the oldest.
void Chip_Stack_Generator::OnHurdleCollisionAbove() {
    if (!Chips_Sets.empty()) Chips_Sets.pop_back();
}

void Chip_Stack_Generator::OnHurdleCollisionBelow() {
    if (!Chips_Sets.empty()) Chips_Sets.erase(Chips_Sets.begin());
}

// Untouched when absent, so a quit with nothing to forget writes nothing.
void Chip_Stack_Generator::Forget_Runner_Key(pf::KeyValueStore& store) {
    if (store.hasKey(PP::ChipsFromRunner_Key)) store.deleteKey(PP::ChipsFromRunner_Key);
}

}  // namespace game
