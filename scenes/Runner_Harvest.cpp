#include "scenes/Runner_Harvest.h"

#include "board/Chips_Data.h"
#include "runner/ChipsFollower.h"
#include "runner/Character_Controller.h"
#include "scenes/Board_Content.h"
#include "scenes/Runner_World.h"

namespace game {

namespace {

// The carried chips show four times a board chip's size, piled as they would lie in a stack.
constexpr float kTrailScale = 4.0f;

}  // namespace

Runner_Harvest_Objects buildRunnerHarvest(pf::World& world, const Board_Content& content,
                                          const Runner_World_Objects& runner) {
    pf::World::BuildScope scope(world);
    Runner_Harvest_Objects out;
    if (!runner.root || !runner.character) return out;

    // Held out in front of the runner's chest, so the column rises in its arms.
    auto& target = runner.character->gameObject().createChild("Chips_Target");
    target.transform().setLocalPosition({0, 1.0f, 0.55f});

    auto& holder = runner.root->createChild("Chips_Parent");
    holder.transform().setLocalScale(glm::vec3(kTrailScale));

    auto& trail = runner.root->createChild("ChipsFollower").addComponent<ChipsFollower>();
    trail.target = target.ref();
    trail.Chips_Parent = holder.ref();
    trail.Chips_Prefabs = content.Chips_Prefabs;
    trail.yGap = (content.Chips_Data ? content.Chips_Data->Chips_Gap : 0.033f) * kTrailScale;
    trail.baseMoveSpeed = 14;
    trail.MinMoveSpeed = 6;
    trail.speedSubtraction = 0.5f;
    out.trail = &trail;
    return out;
}

}  // namespace game
