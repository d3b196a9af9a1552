#pragma once
#include <memory>
#include <vector>

#include "core/Chip_Level_Data.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/object/World.h"

namespace game {

struct Chips_Prefabs;

// Starts the level when the board scene is built and holds its running score.
//
// Scene set-up (inside a World::BuildScope, after the Game_Controller):
//   auto& lm = obj.addComponent<Level_Manager>();
//   lm.Chip_Level_Data = goals;  lm.Chips_Prefabs = prefabs;
//   lm.Levels = {layoutA, layoutB};  lm.Levels_Spawn_Position = boardRoot.ref();
// When the scope closes the manager applies the threshold rule, sets the score target,
// reports the level start, raises OnMissionStart and creates the level's layout.
class Level_Manager : public pf::Component {
public:
    static pf::Ref<Level_Manager> instance;

    std::shared_ptr<const game::Chip_Level_Data> Chip_Level_Data;
    int Current_Level_Score = 0;
    int Current_Level_Score_Target = 0;
    std::shared_ptr<const game::Chips_Prefabs> Chips_Prefabs;
    std::vector<pf::Template> Levels;
    pf::Ref<pf::Object> Levels_Spawn_Position;

    // The layout created for this level (empty if none could be created).
    pf::Ref<pf::Object> Current_Layout;

    // Entry of Levels for a level index: the index wrapped over the layouts.
    static int Layout_Index(int level, int layoutCount);

    void awake() override;
    void onDestroy() override;
};

}  // namespace game
