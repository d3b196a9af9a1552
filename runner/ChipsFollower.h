#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/Chip_Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace game {

class Chip;
struct Chips_Prefabs;

// The column of collected chips the runner carries: a copy of every chip picked up, piled on
// `target` yGap apart, each chip easing toward its slot a little slower the higher it sits, so
// the column sways behind the runner. Hurdles knock a whole collected stack off it. Purely a
// look, rebuilt on every run; what reaches the board is the generator's record.
//
//   auto& trail = obj.addComponent<ChipsFollower>();
//   trail.target = character.ref();  trail.Chips_Parent = holder.ref();  trail.Chips_Prefabs = chips;
class ChipsFollower : public pf::Component {
public:
    pf::Ref<pf::Object> target;
    float yGap = 0.1f;
    float baseMoveSpeed = 2;
    float MinMoveSpeed = 2;
    float speedSubtraction = 0.1f;
    std::shared_ptr<const game::Chips_Prefabs> Chips_Prefabs;
    pf::Ref<pf::Object> Chips_Parent;

    std::vector<pf::Ref<pf::Object>> chips;  // bottom first
    bool runnerCompleted = false;
    // One record per collected stack, in pickup order: its chips' colours, bottom first. Single
    // chips get none. Colours rather than the chips, which go with their pickup.
    std::vector<std::vector<game::Chip_Color>> Chips_Array;
    // Told the number of chips whenever a hurdle knocks a stack off (the screen marks it).
    std::function<void(size_t chips)> Stack_Dropped;

    void SpawnChips(Chip* chip);
    void SpawnChipsStack(const std::vector<Chip*>& chipStack);
    void OnHurdleCollisionAbove();
    void OnHurdleCollisionBelow();
    void OnHome();

    // Easing rate of slot i, per second.
    float Rate_Of(size_t i) const;
    // Where slot i stands now.
    glm::vec3 Slot_Goal(size_t i) const;

    void start() override;
    void update() override;

private:
    void Drop(size_t first, size_t count);
};

}  // namespace game
