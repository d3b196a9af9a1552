#pragma once
#include "platform/object/World.h"

namespace game {

struct Board_Content;
struct Runner_World_Objects;
class ChipsFollower;

// What the runner brings home, built into the runner world: the column of collected chips the
// runner carries.
struct Runner_Harvest_Objects {
    ChipsFollower* trail = nullptr;
};

// Call inside the board scene's build scope, after buildRunnerWorld.
Runner_Harvest_Objects buildRunnerHarvest(pf::World& world, const Board_Content& content,
                                          const Runner_World_Objects& runner);

}  // namespace game
