#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Fruits_Images.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace pf {
class Button;
class Image;
class Text;
}  // namespace pf

namespace game {

class Chip_Stack_Generator;

// The screens around the board: gameplay, spawn-chips, mission pass (with the progress toward
// the next chip colour), mission fail and the two runner screens. A pass advances the stored
// level and pays the level's score target in balls before the pass screen shows.
//
// Scene set-up (inside a World::BuildScope): set the panels, buttons, texts and pictures; the
// button actions and the hub handlers are attached when the manager starts.
class UI_Manager : public pf::Component {
public:
    static pf::Ref<UI_Manager> instance;

    pf::Ref<pf::Object> Panel_Gameplay;
    pf::Ref<pf::Object> Panel_SpawnChips;
    pf::Ref<pf::Button> Button_SpawnChips;
    pf::Ref<pf::Button> Button_SpawnRunner;
    pf::Ref<game::Chip_Stack_Generator> Chip_Stack_Generator;
    pf::Ref<pf::Object> Panel_MissionPass;
    pf::Ref<pf::Object> Panel_NewChipUnlocked;
    pf::Ref<pf::Button> Button_Next;
    pf::Ref<pf::Button> Button_X2_Reward;
    int32_t SceneNumber = 1;
    pf::Ref<pf::Text> Text_Level_Number_Passed;
    pf::Ref<pf::Text> Text_Level_Coins;
    pf::Ref<pf::Text> Text_Level_Chips;
    std::shared_ptr<const game::Fruits_Images> Fruits_Images;
    pf::Ref<pf::Image> Image_NewFruit_BG;
    pf::Ref<pf::Image> Image_NewFruit_ForPopup;
    pf::Ref<pf::Image> Image_NewFruit_ToFill;
    // Under the filling fruit: how many levels until it comes.
    pf::Ref<pf::Text> Text_NewFruit_Caption;
    pf::Ref<pf::Object> Panel_MissionFail;
    // The fail screen's level and how far its jars got.
    pf::Ref<pf::Text> Text_Level_Number_Failed;
    pf::Ref<pf::Text> Text_Jars_Progress;
    pf::Ref<pf::Button> Button_Retry;
    pf::Ref<pf::Object> Panel_RunnerHome;
    pf::Ref<pf::Button> Button_Play;
    // Leaves the runner's home screen for the board without running, the offer as it was.
    pf::Ref<pf::Button> Button_RunnerBack;
    pf::Ref<pf::Object> Camera_ChipStackShowcase;
    pf::Ref<pf::Object> Panel_ChipStackShowcase;
    pf::Ref<pf::Button> Button_Continue;
    // The runner showcase's Set_Pref; left empty while the scene has no showcase.
    std::function<void()> ChipsShowcaseAdjuster;

    // Coins paid by the pass screen's buttons.
    static constexpr int32_t Level_Coins = 5;
    static constexpr int32_t Level_Coins_Doubled = 10;
    // Seconds the next-fruit bar takes to fill on the pass screen.
    static constexpr float Fill_Duration = 1.5f;

    void Turn_Panels_On_Off(bool gamePlay, bool Panel_spawnChips, bool pass, bool fail, bool RunnerHome,
                            bool ChipsShowcase);
    void TurnSpawnChip_Panel(bool On);
    void Set_Difficulty(const std::string& inputField);

    void OnMissionPass();
    void OnMissionFail();
    void OnRunnerHome();
    void OnRunnerCompleted();
    // Back on the board from the runner (Continue, or results with nothing to show).
    void OnHome();

    // Levels between two new chip colours, as the pass screen counts them: a stored value below
    // 1 counts as 1.
    static int32_t Levels_Per_New_Chip();
    // Whether reaching level index `level` (0-based, as stored) brings a chip colour into play
    // that was not in play before it, with `colours` colours in all.
    static bool Brings_New_Colour(int32_t level, int32_t colours);
    // The caption under the filling fruit at level index `level`.
    static std::string New_Fruit_Caption(int32_t level, int32_t colours);

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void Attach(const pf::Ref<pf::Button>& button, std::function<void()> action);
    void Next();
    void X2_Reward();
    void Set_Fruit_Picture(const std::string& picture);

    // A pass screen pays its coins once, whichever button pays first.
    bool levelCoinsPaid_ = false;
};

}  // namespace game
