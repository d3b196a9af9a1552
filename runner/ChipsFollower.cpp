/*
 * Keeps the column of chip copies that trails the runner. Pickup events add copies to chips and,
 * for a whole stack, a colour record to Chips_Array; hurdle events take the length of the oldest
 * or newest record as the number of chips to drop. Until the run completes, each update eases the
 * copies toward slots stacked above target. An empty Ref in chips still fills a slot, so positions
 * and counts stay in step with the pickups.
 */
#include "runner/ChipsFollower.h"

#include <algorithm>

#include "board/Chip.h"
#include "board/Chips_Prefabs.h"
#include "core/Game_Controller.h"
#include "platform/object/World.h"

namespace game {

void ChipsFollower::start() {
    auto hub = Game_Controller::instance;
    if (!hub) {
        world().log().error("ChipsFollower: no Game_Controller in the scene; the runner carries no chips");
        return;
    }
    hub->OnHome.subscribe(life(), [this] { OnHome(); });
    hub->OnRunnerCompleted.subscribe(life(), [this] { runnerCompleted = true; });
    hub->OnRunnerStarted.subscribe(life(), [this] { runnerCompleted = false; });
    hub->OnHurdleCollisionAbove.subscribe(life(), [this] { OnHurdleCollisionAbove(); });
    hub->OnHurdleCollisionBelow.subscribe(life(), [this] { OnHurdleCollisionBelow(); });
    hub->OnChipPickedInRunner.subscribe(life(), [this](Chip* chip) { SpawnChips(chip); });
    hub->OnChipStackPickedInRunner.subscribe(
        life(), [this](const std::vector<Chip*>& chipStack) { SpawnChipsStack(chipStack); });
}

float ChipsFollower::Rate_Of(size_t i) const {
    // With base 4, subtraction 0.1 and floor 2, slot 5 gets 3.5 and slots from 20 up get 2. The
    // default floor equals the default base, so slots differ only once a scene changes one of
    // them.
    return std::max(baseMoveSpeed - speedSubtraction * float(i), MinMoveSpeed);
}

glm::vec3 ChipsFollower::Slot_Goal(size_t i) const {
    const glm::vec3 base = target ? target->transform().position() : glm::vec3(0);
    return base + glm::vec3(0, yGap * float(i), 0);
}

void ChipsFollower::SpawnChips(Chip* chip) {
    const pf::Template* t = chip && Chips_Prefabs ? Chips_Prefabs->Template_For(chip->Chip_Color) : nullptr;
    if (!t) {
        // The slot is still taken, so the column keeps the same height as the records say.
        world().log().error("ChipsFollower: no chip template for a picked chip; it is not shown");
        chips.emplace_back();
        return;
    }
    pf::Object& copy = world().instantiate(*t, Chips_Parent.get());
    chips.push_back(copy.ref());
    // The new chip is already in the list, so its slot is size - 1; it appears there at once
    // instead of easing in.
    copy.transform().setPosition(Slot_Goal(chips.size() - 1));
}

void ChipsFollower::SpawnChipsStack(const std::vector<Chip*>& chipStack) {
    std::vector<Chip_Color> record;
    // A null chip is recorded as None because SpawnChips gives it an empty slot too; the record's
    // length must match the slots taken.
    for (const Chip* chip : chipStack) record.push_back(chip ? chip->Chip_Color : Chip_Color::None);
    Chips_Array.push_back(std::move(record));
    for (Chip* chip : chipStack) SpawnChips(chip);
}

void ChipsFollower::update() {
    if (chips.empty() || runnerCompleted) return;
    const float dt = float(world().clock().deltaTime());
    std::vector<glm::vec3> goals(chips.size());
    for (size_t i = 0; i < chips.size(); ++i) goals[i] = Slot_Goal(i);
    for (size_t i = 0; i < chips.size(); ++i) {
        if (!chips[i]) continue;
        // At rate 2 a 0.1 s frame covers 0.2 of the remaining distance. A 0.6 s frame would give
        // 1.2 and overshoot, so the clamp lands the chip on its goal.
        const float t = std::clamp(Rate_Of(i) * dt, 0.0f, 1.0f);
        auto& tr = chips[i]->transform();
        const glm::vec3 p = tr.position();
        tr.setPosition(p + (goals[i] - p) * t);
    }
}

void ChipsFollower::Drop(size_t first, size_t count) {
    // Cuts the count to what lies above first: with 3 chips, first 0 and count 5, it becomes 3.
    // Callers must pass a first no greater than chips.size(), or the erase below would start past
    // the end.
    count = std::min(count, chips.size() - std::min(first, chips.size()));
    for (size_t i = first; i < first + count; ++i)
        if (chips[i]) world().destroy(chips[i].get());
    chips.erase(chips.begin() + std::ptrdiff_t(first), chips.begin() + std::ptrdiff_t(first + count));
}

// From below the oldest stack's chip count goes from the bottom of the column, whichever chips
// lie there; from above the newest stack's count from the top.
void ChipsFollower::OnHurdleCollisionBelow() {
    // Single chips leave no record, so a column built only from them loses nothing to a hurdle.
    if (Chips_Array.empty()) return;
    const size_t L = Chips_Array.front().size();
    Drop(0, L);
    Chips_Array.erase(Chips_Array.begin());
    if (Stack_Dropped) Stack_Dropped(L);
}

void ChipsFollower::OnHurdleCollisionAbove() {
    if (Chips_Array.empty()) return;
    // The cap keeps the unsigned chips.size() - L from wrapping. With 5 chips and a newest record
    // of 3, the drop starts at slot 2.
    const size_t L = std::min(Chips_Array.back().size(), chips.size());
    Drop(chips.size() - L, L);
    Chips_Array.pop_back();
    if (Stack_Dropped) Stack_Dropped(L);
}

void ChipsFollower::OnHome() {
    for (auto& c : chips)
        if (c) world().destroy(c.get());
    // Chips and records are cleared together; a leftover record would make a hurdle in the next
    // run drop chips for a stack that is gone.
    chips.clear();
    Chips_Array.clear();
}

}  // namespace game
