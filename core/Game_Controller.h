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
// subscription dies with the owner passed to subscribe.
class Game_Controller : public pf::Component {
public:
    static pf::Ref<Game_Controller> instance;

    pf::Event<> OnHome;
    pf::Event<> OnMissionStart;
    pf::Event<> OnMissionPass;
    pf::Event<> OnMissionFail;
    pf::Event<> OnRunnerHome;
    pf::Event<> OnRunnerStarted;
    pf::Event<> OnRunnerCompleted;
    pf::Event<Chip_Stack*, Grid_Tile*> OnChipsPlaced_On_GridCell;
    pf::Event<game::Chip_Color, int32_t, Grid_Tile*> OnChipStackComplete;
    pf::Event<> OnHurdleCollisionAbove;
    pf::Event<> OnHurdleCollisionBelow;
    pf::Event<Chip*> OnChipPickedInRunner;
    pf::Event<const std::vector<Chip*>&> OnChipStackPickedInRunner;
    pf::Event<Grid_Tile*> OnHammerUsed;
    pf::Event<> OnHandUsed;
    pf::Event<> OnGridRotated;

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
    // analytics services that exist. Static: Level_Manager runs the start report itself.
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
