/*
 * Switches the game's screens in answer to Game_Controller's events and gives the buttons their
 * actions. start() makes all the connections, and the event handlers end up in Turn_Panels_On_Off,
 * which sets the main panels together so that one screen replaces another. Passing a level first
 * stores the new level and the balls earned, then fills in the result card and animates the bar
 * towards the next fruit. Next and X2_Reward both leave that card and share levelCoinsPaid_, so
 * that the level's coins are paid once.
 */
#include "ui/UI_Manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/Game_Controller.h"
#include "core/Level_Manager.h"
#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "input/Chip_Stack_Generator.h"
#include "platform/object/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/MediationManager.h"
#include "core/Saturating.h"

namespace game {

pf::Ref<UI_Manager> UI_Manager::instance;

namespace {

// Takes a pointer to one of Sound_Manager's clip fields, so that the clip is looked up only after
// the manager is known to exist.
void Play(pf::ClipPtr Sound_Manager::*clip) {
    if (auto s = Sound_Manager::instance) s->PlayOneShot((*s).*clip, 1);
}

void Show(const pf::Ref<pf::Object>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void UI_Manager::awake() {
    instance = this;
}

void UI_Manager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void UI_Manager::start() {
    if (auto hub = Game_Controller::instance) {
        hub->OnMissionPass.subscribe(life(), [this] { OnMissionPass(); });
        hub->OnMissionFail.subscribe(life(), [this] { OnMissionFail(); });
        hub->OnRunnerHome.subscribe(life(), [this] { OnRunnerHome(); });
        hub->OnRunnerCompleted.subscribe(life(), [this] { OnRunnerCompleted(); });
        hub->OnHome.subscribe(life(), [this] { OnHome(); });
    }
    Attach(Button_SpawnChips, [this] {
        Show(Panel_SpawnChips, false);
        if (Chip_Stack_Generator) Chip_Stack_Generator->Generate_Random_ChipStack();
    });
    Attach(Button_SpawnRunner, [] {
        if (auto hub = Game_Controller::instance) hub->RunnerHome();
    });
    Attach(Button_Next, [this] { Next(); });
    Attach(Button_X2_Reward, [this] { X2_Reward(); });
    Attach(Button_Retry, [this] { world().reloadScene(); });
    Attach(Button_Play, [this] {
        if (auto hub = Game_Controller::instance) hub->RunnerStarted();
        Show(Panel_RunnerHome, false);
    });
    Attach(Button_RunnerBack, [this] {
        // The chips set aside go back before Home() announces the return to the board.
        if (Chip_Stack_Generator) Chip_Stack_Generator->Restore_Set_Aside();
        if (auto hub = Game_Controller::instance) hub->Home();
    });
    Attach(Button_Continue, [this] {
        if (ChipsShowcaseAdjuster) ChipsShowcaseAdjuster();
        if (auto hub = Game_Controller::instance) hub->Home();
    });
}

// Wraps the action so that each button attached here clicks before it acts; a button that is not
// set is skipped.
void UI_Manager::Attach(const pf::Ref<pf::Button>& button, std::function<void()> action) {
    if (!button) return;
    button->addListener(life(), [action = std::move(action)] {
        Play(&Sound_Manager::ButtonPressed);
        action();
    });
}

// Sets all six panels on every call, so nothing from the previous screen lingers. The spawn panel
// needs both of the first two flags, while either one shows the gameplay panel.
void UI_Manager::Turn_Panels_On_Off(bool gamePlay, bool Panel_spawnChips, bool pass, bool fail,
                                    bool RunnerHome, bool ChipsShowcase) {
    Show(Panel_Gameplay, gamePlay || Panel_spawnChips);
    Show(Panel_SpawnChips, gamePlay && Panel_spawnChips);
    Show(Panel_MissionPass, pass);
    Show(Panel_MissionFail, fail);
    Show(Panel_RunnerHome, RunnerHome);
    Show(Panel_ChipStackShowcase, ChipsShowcase);
}

void UI_Manager::TurnSpawnChip_Panel(bool On) {
    Show(Panel_SpawnChips, On);
}

void UI_Manager::Set_Difficulty(const std::string& inputField) {
    // Whole decimal integers only, surrounding blanks allowed (what a number field sends).
    size_t b = 0, e = inputField.size();
    while (b < e && std::isspace(static_cast<unsigned char>(inputField[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(inputField[e - 1]))) --e;
    // from_chars does not accept a leading plus, so it is stepped over first.
    if (b < e && inputField[b] == '+') ++b;
    if (b == e) return;
    int32_t value = 0;
    const char* first = inputField.data() + b;
    const char* last = inputField.data() + e;
    auto [end, error] = std::from_chars(first, last, value);
    // A number out of range or with something after it, such as 12a, leaves the stored setting
    // unchanged.
    if (error != std::errc() || end != last) return;
    PP::TreisInterval_ForgridOpenTopChips(value);
}

// Never below 1, because callers divide by it.
int32_t UI_Manager::Levels_Per_New_Chip() {
    const int32_t I = PP::LevelsIntervalForNewChip();
    return I < 1 ? 1 : I;
}

namespace {

// Colours in play at a level index, as the offering counts them.
int64_t Colours_At(int64_t level, int32_t colours) {
    // With 3 starting colours, an interval of 5 and 8 pictures, level 12 has 3 + 12 / 5 = 5
    // colours, and from level 25 on the clamp holds it at 8. The sum is 64 bits wide so it cannot
    // overflow before the clamp.
    const int32_t I = UI_Manager::Levels_Per_New_Chip();
    return std::clamp<int64_t>(int64_t(PP::SpawnMode_Level_StartingChips()) + level / I, 0, colours);
}

}  // namespace

// Compares a level with the one before it: at an interval of 5, level 10 brings a colour and level
// 11 does not. Once the clamp holds, both counts are equal and nothing is new; level 0 has no
// level before it.
bool UI_Manager::Brings_New_Colour(int32_t level, int32_t colours) {
    return level > 0 && Colours_At(level, colours) > Colours_At(int64_t(level) - 1, colours);
}

// The order of the tests matters: the level that brings the last colour is announced as an unlock,
// and only later ones say that every fruit is in play. At an interval of 5, level 12 has 5 - 12 %
// 5 = 3 levels left.
std::string UI_Manager::New_Fruit_Caption(int32_t level, int32_t colours) {
    if (Brings_New_Colour(level, colours)) return "New fruit unlocked!";
    if (Colours_At(level, colours) >= colours) return "Every fruit is in play";
    const int32_t I = Levels_Per_New_Chip();
    const int32_t left = I - level % I;
    return left == 1 ? "New fruit next level" : "New fruit in " + std::to_string(left) + " levels";
}

void UI_Manager::Set_Fruit_Picture(const std::string& picture) {
    for (auto* image : {&Image_NewFruit_BG, &Image_NewFruit_ForPopup, &Image_NewFruit_ToFill})
        if (*image) (*image)->sprite = picture;
}

void UI_Manager::OnMissionPass() {
    // Read before CurrentLevel is raised, so that it belongs to the level just passed; it is both
    // the balls paid and the number shown.
    const int32_t target = Level_Manager::instance ? Level_Manager::instance->Current_Level_Score_Target : 0;
    {
        // The next level and the balls it paid are saved together or not at all.
        pf::StoreBatch pass(PP::store());
        PP::CurrentLevel(Saturating_Add(PP::CurrentLevel(), 1));
        PP::PlayerBalls(Saturating_Add(PP::PlayerBalls(), target));
    }
    // Levels are stored from 0, so the raised value is also the number by which the player knows
    // the level just passed.
    const int32_t L = PP::CurrentLevel();

    if (Text_Level_Number_Passed) Text_Level_Number_Passed->text = "Level " + std::to_string(L);
    if (Text_Level_Coins) Text_Level_Coins->text = std::to_string(Level_Coins);
    if (Text_Level_Chips) Text_Level_Chips->text = std::to_string(target);

    const int32_t S = PP::SpawnMode_Level_StartingChips();
    const int32_t I = Levels_Per_New_Chip();
    const bool unlocked = L % I == 0;
    // Index of the fruit on the bar. With S = 3 and I = 5, L = 7 gives 3 + 1 = 4, the next fruit
    // after the four in play; L = 10 gives 3 + 2 - 1 = 4, the one just unlocked. Without the
    // subtraction the bar would fill up on a fruit still to come.
    int32_t f = Clamp_Int32(int64_t(S) + L / I - (unlocked ? 1 : 0));
    const int32_t fruits = Fruits_Images ? int32_t(Fruits_Images->Fruit_image.size()) : 0;
    // The pop-up tells of a new chip colour: none when every colour is already in play.
    const bool newColour = unlocked && Brings_New_Colour(L, fruits);
    if (Text_NewFruit_Caption) Text_NewFruit_Caption->text = New_Fruit_Caption(L, fruits);
    // What was still offered stays on the board behind the dimmed card: out of sight.
    if (Chip_Stack_Generator && Chip_Stack_Generator->Parent_ChipStacks)
        Chip_Stack_Generator->Parent_ChipStacks->setActive(false);
    // At the last picture the fill is hidden and the index held there. With no pictures at all, f
    // becomes -1 and the next test skips the lookup, which also covers a missing Fruits_Images.
    if (f >= fruits - 1) {
        if (Image_NewFruit_ToFill) Image_NewFruit_ToFill->gameObject().setActive(false);
        f = fruits - 1;
    }
    if (f >= 0) Set_Fruit_Picture(Fruits_Images->Fruit_image[size_t(f)]);

    const float from = float(((int64_t(L) - 1) % I + I) % I) / float(I);
    const float to = unlocked ? 1.0f : float(L % I) / float(I);
    pf::Ref<pf::Image> fill = Image_NewFruit_ToFill;
    if (fill) fill->setFillAmount(from);
    // Runs without a fill picture too, so the pop-up still follows the bar's timing.
    auto value = std::make_shared<float>(from);
    world()
        .service<pf::Tweens>()
        .floatTo(
            life(), [fill, value] { return fill ? fill->fillAmount() : *value; },
            [fill, value](float v) {
                *value = v;
                if (fill) fill->setFillAmount(v);
            },
            to, Fill_Duration)
        .onComplete([this, newColour] {
            // The unlock panel waits for the bar to finish, so the sound and the panel follow the
            // full bar.
            if (!newColour) return;
            Play(&Sound_Manager::NewChipUnlocked);
            Show(Panel_NewChipUnlocked, true);
        });

    Turn_Panels_On_Off(false, false, true, false, false, false);
}

void UI_Manager::OnMissionFail() {
    // A failed level does not raise CurrentLevel, so one is added here for the number shown.
    if (Text_Level_Number_Failed)
        Text_Level_Number_Failed->text = "Level " + std::to_string(int64_t(PP::CurrentLevel()) + 1);
    if (auto levels = Level_Manager::instance; levels && Text_Jars_Progress)
        Text_Jars_Progress->text = "Jars filled: " + std::to_string(levels->Current_Level_Score) + " / " +
                                   std::to_string(levels->Current_Level_Score_Target);
    Turn_Panels_On_Off(false, false, false, true, false, false);
}

void UI_Manager::OnRunnerHome() {
    Show(Camera_ChipStackShowcase, false);
    Turn_Panels_On_Off(false, false, false, false, true, false);
}

// A run that brought nothing has no results to show (the runner world says so instead).
void UI_Manager::OnRunnerCompleted() {
    // Without a generator this is false, so the showcase opens.
    const bool nothing = Chip_Stack_Generator && Chip_Stack_Generator->Chips_Sets.empty();
    Turn_Panels_On_Off(false, false, false, false, false, !nothing);
    Show(Camera_ChipStackShowcase, !nothing);
}

// The results screen goes with the runner, however the board came back: with nothing collected
// the showcase sends the player home before Continue could be pressed.
void UI_Manager::OnHome() {
    Show(Camera_ChipStackShowcase, false);
    Turn_Panels_On_Off(true, false, false, false, false, false);
}

void UI_Manager::Next() {
    if (levelCoinsPaid_) return;
    // Set before the scene change, so that a second press or a late ad reward finds the coins
    // already paid.
    levelCoinsPaid_ = true;
    PP::PlayerCash(Saturating_Add(PP::PlayerCash(), Level_Coins));
    world().loadScene(SceneNumber);
}

void UI_Manager::X2_Reward() {
    auto ads = MediationManager::instance;
    if (!ads || levelCoinsPaid_) return;
    pf::Ref<UI_Manager> self(this);
    // The callback holds a reference it can test instead of a bare this, because the ad may
    // outlast the component.
    ads->ShowRewardedAd([self] {
        // The reward can arrive after this screen has gone (Next already pressed): nothing more.
        if (!self || self->levelCoinsPaid_) return;
        // Set only when the reward arrives, so Next keeps working if the ad brings none. The
        // doubled sum replaces Level_Coins and is not added to it.
        self->levelCoinsPaid_ = true;
        PP::PlayerCash(Saturating_Add(PP::PlayerCash(), Level_Coins_Doubled));
        self->world().loadScene(self->SceneNumber);
    });
}

}  // namespace game
