#pragma once
#include <cstdint>
#include <vector>

#include "core/Chip_Color.h"
#include "platform/object/Component.h"
#include "platform/object/Event.h"
#include "platform/object/Ref.h"

namespace game {

class Chip;
class Chip_Stack;
class Grid_Tile;

// The board scene's event hub and the two places where a level ends.
//
//   Game_Controller::instance->OnMissionPass.subscribe(life(), [this] { ... });
//   if (auto hub = Game_Controller::instance) hub->ChipStackComplete(color, n, this);
//
// Subscribers run synchronously, in subscription order, on a snapshot of the list; a
// subscription dies with the owner passed to subscribe. Only the hub raises its events, through
// the operations below.
class Game_Controller : public pf::Component {
public:
    static pf::Ref<Game_Controller> instance;

    pf::Event<Game_Controller> OnHome;
    pf::Event<Game_Controller> OnMissionStart;
    pf::Event<Game_Controller> OnMissionPass;
    pf::Event<Game_Controller> OnMissionFail;
    pf::Event<Game_Controller> OnRunnerHome;
    pf::Event<Game_Controller> OnRunnerStarted;
    pf::Event<Game_Controller> OnRunnerCompleted;
    pf::Event<Game_Controller, Chip_Stack*, Grid_Tile*> OnChipsPlaced_On_GridCell;
    pf::Event<Game_Controller, game::Chip_Color, int32_t, Grid_Tile*> OnChipStackComplete;
    pf::Event<Game_Controller> OnHurdleCollisionAbove;
    pf::Event<Game_Controller> OnHurdleCollisionBelow;
    pf::Event<Game_Controller, Chip*> OnChipPickedInRunner;
    pf::Event<Game_Controller, const std::vector<Chip*>&> OnChipStackPickedInRunner;
    pf::Event<Game_Controller, Grid_Tile*> OnHammerUsed;
    pf::Event<Game_Controller> OnHandUsed;
    pf::Event<Game_Controller> OnGridRotated;

    bool MissionEnded = false;

    // Raise operations (also bound to buttons).
    void Home();
    void MissionStart();
    void MissionPass();
    void MissionFail();
    void RunnerHome();
    void RunnerStarted();
    void RunnerCompleted();
    void ChipsPlaced_On_GridCell(Chip_Stack* chip_Stack, Grid_Tile* grid_Tile);
    void ChipStackComplete(game::Chip_Color chip_Color, int32_t amount, Grid_Tile* grid_Tile);
    void HurdleCollisionAbove();
    void HurdleCollisionBelow();
    void ChipPickedInRunner(Chip* chip);
    void ChipStackPickedInRunner(const std::vector<Chip*>& chip_Stack);
    void HammerUsed(Grid_Tile* grid_Tile);
    void HandUsed();
    void GridRotated();

    // Analytics of the level flow, each reporting PP.CurrentLevel as read at the call to both
    // analytics services that exist. Static: with no hub in the scene, Level_Manager still reports the start.
    static void LevelStart_Analytics();
    static void LevelComplete_Analytics();
    static void LevelFail_Analytics();

    // Delay of the end-of-level interstitial, in real seconds.
    static constexpr double Interstitial_Delay = 0.5;

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    enum class Ending { Pass, Fail };
    void End_Mission(Ending ending);
};

}  // namespace game
