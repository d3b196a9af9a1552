/*
 * Sets up a level in one pass through awake: score target first, then the start announcement, then
 * the board layout. When MissionStart is called, the target and zeroed score are in place but
 * Current_Layout is not yet assigned. Missing goal data or a missing hub is logged and set-up goes
 * on; a missing layout ends it.
 */
#include "core/Level_Manager.h"

#include <string>

#include "core/Game_Controller.h"
#include "core/PP.h"

namespace game {

pf::Ref<Level_Manager> Level_Manager::instance;

int Level_Manager::Layout_Index(int level, int layoutCount) {
    if (layoutCount <= 0) return -1;
    // A stored level is never negative in play, but the store enforces no range.
    const int k = level % layoutCount;
    // The remainder takes the sign of the level: with 3 layouts, 7 gives 1, but -1 gives -1 and is
    // shifted to 2.
    return k < 0 ? k + layoutCount : k;
}

void Level_Manager::awake() {
    instance = this;
    auto& log = world().log();

    if (PP::CurrentLevel() >= PP::FirstLevelThreshold())
        PP::TreisInterval_ForgridOpenTopChips(PP::FirstLevelThreshold_Value());

    if (!Chip_Level_Data) log.error("Level_Manager: no level goal data; the level has no score target");
    const int level = PP::CurrentLevel();
    Current_Level_Score_Target = Chip_Level_Data ? Chip_Level_Data->Level(level).Total_Score() : 0;
    Current_Level_Score = 0;

    const int L = PP::CurrentLevel();
    if (auto hub = Game_Controller::instance) {
        hub->MissionStart();
    } else {
        Game_Controller::LevelStart_Analytics();
        log.error("Level_Manager: no Game_Controller in the scene; OnMissionStart not raised");
    }

    const int k = Layout_Index(L, int(Levels.size()));
    if (k < 0) {
        log.error("Level_Manager: no board layouts; level " + std::to_string(L) + " has no board");
        return;
    }
    const pf::Template& layout = Levels[size_t(k)];
    if (!layout) {
        log.error("Level_Manager: board layout " + std::to_string(k) + " is empty");
        return;
    }
    Current_Layout = world().instantiate(layout, Levels_Spawn_Position.get()).ref();
}

void Level_Manager::onDestroy() {
    // A manager that woke later has overwritten instance, and its registration must survive this
    // one's destruction.
    if (instance == this) instance.reset();
}

}  // namespace game
