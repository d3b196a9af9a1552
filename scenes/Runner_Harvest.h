#pragma once
#include "platform/object/World.h"

namespace game {

struct Board_Content;
struct Runner_World_Objects;
class ChipsFollower;
class ChipsShowcaseAdjuster;
class Runner_Hud;
class UI_Manager;

// What the runner brings home, built into the runner world: the column of collected chips the
// runner carries, and the results showcase with the stacks that made it to the finish.
struct Runner_Harvest_Objects {
    ChipsFollower* trail = nullptr;
    ChipsShowcaseAdjuster* showcase = nullptr;
    pf::Object* showArea = nullptr;  // ChipStack_ShowArea
    Runner_Hud* hud = nullptr;       // with a canvas only
};

// Call inside the board scene's build scope, after buildRunnerWorld. `ui` (may be null) shows
// the results through its camera and reads them back on Continue. `canvas` (may be null) takes
// the run's screen: the way to the finish, what is carried, the hurdle cue and the note of a
// run that brought nothing.
Runner_Harvest_Objects buildRunnerHarvest(pf::World& world, const Board_Content& content,
                                          const Runner_World_Objects& runner, UI_Manager* ui,
                                          pf::Object* canvas = nullptr);

// The layer of the display stacks' tap volumes.
inline constexpr int Showcase_Layer = 10;

}  // namespace game
