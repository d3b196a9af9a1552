/*
 * Relays what happens in the board scene to subscribers and runs the steps that end a level. Most
 * methods only raise their event; MissionPass and MissionFail meet in End_Mission, which schedules
 * the ad, renews the banner, reports, plays the sound and raises the event, unless MissionEnded is
 * already set. Others reach the hub through the static instance, set in awake and cleared on
 * destruction.
 */
#include "core/Game_Controller.h"

#include <string>

#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "services/AnalyticsMediator.h"
#include "services/FirebaseConnection.h"
#include "services/MediationManager.h"

namespace game {

pf::Ref<Game_Controller> Game_Controller::instance;

void Game_Controller::awake() {
    instance = this;
}

void Game_Controller::start() {
    if (auto ads = MediationManager::instance) ads->ShowCollapibleBannerOnPeriority_3();
}

void Game_Controller::onDestroy() {
    // A newer hub may already have taken the slot; clearing it unconditionally would unregister
    // that one.
    if (instance == this) instance.reset();
}

void Game_Controller::Home() {
    OnHome.raise();
}
void Game_Controller::RunnerHome() {
    OnRunnerHome.raise();
}
void Game_Controller::RunnerStarted() {
    OnRunnerStarted.raise();
}
void Game_Controller::RunnerCompleted() {
    OnRunnerCompleted.raise();
}
void Game_Controller::ChipsPlaced_On_GridCell(Chip_Stack* chip_Stack, Grid_Tile* grid_Tile) {
    OnChipsPlaced_On_GridCell.raise(chip_Stack, grid_Tile);
}
void Game_Controller::ChipStackComplete(game::Chip_Color chip_Color, int32_t amount, Grid_Tile* grid_Tile) {
    OnChipStackComplete.raise(chip_Color, amount, grid_Tile);
}
void Game_Controller::HurdleCollisionAbove() {
    OnHurdleCollisionAbove.raise();
}
void Game_Controller::HurdleCollisionBelow() {
    OnHurdleCollisionBelow.raise();
}
void Game_Controller::ChipPickedInRunner(Chip* chip) {
    OnChipPickedInRunner.raise(chip);
}
// The list goes out by reference and subscribers run before this returns, so one that needs it
// later must copy it.
void Game_Controller::ChipStackPickedInRunner(const std::vector<Chip*>& chip_Stack) {
    OnChipStackPickedInRunner.raise(chip_Stack);
}
void Game_Controller::HammerUsed(Grid_Tile* grid_Tile) {
    OnHammerUsed.raise(grid_Tile);
}
void Game_Controller::HandUsed() {
    OnHandUsed.raise();
}
void Game_Controller::GridRotated() {
    OnGridRotated.raise();
}

// Level_Manager does not come through here: it reports the start and raises OnMissionStart itself,
// so calling this for the same level would do both twice.
void Game_Controller::MissionStart() {
    LevelStart_Analytics();
    OnMissionStart.raise();
}

void Game_Controller::MissionPass() {
    End_Mission(Ending::Pass);
}
void Game_Controller::MissionFail() {
    End_Mission(Ending::Fail);
}

void Game_Controller::End_Mission(Ending ending) {
    if (MissionEnded) return;

    // The delayed call is held by the ad manager, which outlives the scene: a Retry or Next
    // pressed within the delay reloads the scene, and a call held by the hub would die with it.
    if (auto ads = MediationManager::instance)
        ads->invoke(
            Interstitial_Delay,
            [] {
                // The lambda captures nothing and looks the manager up when it fires, so no
                // pointer has to stay valid over the delay.
                if (auto ads = MediationManager::instance) ads->ShowInteresAd();
            },
            pf::TimeKind::Real);

    // Each banner call may end in the manager's destruction, so look it up every time.
    if (auto ads = MediationManager::instance) ads->Common_HideBanners();
    if (auto ads = MediationManager::instance) ads->DestroyCollapsibleBannerAd_3();
    if (auto ads = MediationManager::instance) ads->RequestCollapsibleBannerView_3();

    // Reported before the event, so a subscriber that advances PP::CurrentLevel cannot change the
    // level number sent.
    if (ending == Ending::Pass)
        LevelComplete_Analytics();
    else
        LevelFail_Analytics();

    if (auto sound = Sound_Manager::instance)
        sound->PlayOneShot(ending == Ending::Pass ? sound->MissionPass : sound->MissionFail, 1);

    // Set before the event: a subscriber ending the level again finds it ended.
    MissionEnded = true;

    if (ending == Ending::Pass)
        OnMissionPass.raise();
    else
        OnMissionFail.raise();
}

namespace {

// Reads the level once so both services get the same number: at level 7 a start sends
// "LevelStart7" with value 7 to the first and calls LevelStarted(7) on the second. A service
// without an instance is skipped and the other still reports.
void report(const char* designName, void (FirebaseConnection::*firebaseEvent)(int32_t)) {
    const int32_t L = PP::CurrentLevel();
    if (auto a = AnalyticsMediator::instance) a->LogGA_Event(designName + std::to_string(L), float(L));
    if (auto f = FirebaseConnection::instance) (f.get()->*firebaseEvent)(L);
}

}  // namespace

void Game_Controller::LevelStart_Analytics() {
    report("LevelStart", &FirebaseConnection::LevelStarted);
}
void Game_Controller::LevelComplete_Analytics() {
    report("LevelComplete", &FirebaseConnection::LevelComplete);
}
void Game_Controller::LevelFail_Analytics() {
    report("LevelFail", &FirebaseConnection::LevelFail);
}

}  // namespace game
