// The board scene's objects that stand for a component's field, with the shell's dialogs and
// the service stand-ins drawn over it. See Scene_Names.h.
#include <gtest/gtest.h>

#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "core/Level_Manager.h"
#include "core/Managers_Controller.h"
#include "core/Sound_Manager.h"
#include "input/Chip_Stack_Generator.h"
#include "input/Input_Manager.h"
#include "input/PowerUpManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/material/Animator.h"
#include "platform/material/ParticleBurst.h"
#include "platform/path/PathFollower.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "runner/Character_Controller.h"
#include "runner/ChipsFollower.h"
#include "runner/ChipsShowcaseAdjuster.h"
#include "runner/Runner_Hud.h"
#include "runner/Level.h"
#include "runner/ObjectMover.h"
#include "runner/Old_Level.h"
#include "scenes/Service_Overlays.h"
#include "services/MediationManager.h"
#include "shell/ExitGame.h"
#include "shell/Settings_Panel.h"
#include "tests/scenes/Scene_Names.h"
#include "ui/All_Jars_References.h"
#include "ui/Coin_Manager.h"
#include "ui/Images_Spawner.h"
#include "ui/UI_Manager.h"

namespace {

using namespace game;
using scene_names::Kind;
using scene_names::Object_Of;
using scene_names::Of;
using scene_names::Row;

// The first tile of the layout: every tile is built alike.
std::function<const pf::Object*(pf::World&)> Tile_0(pf::Ref<pf::Object> Grid_Tile::*field) {
    // What comes back is a lookup to run later, not an object: the rows are put together before
    // any world exists, so the lambda keeps just the member pointer and looks for the grid when it
    // is called. It ignores its world argument because the grid is reached through the static
    // instance.
    return [field](pf::World&) -> const pf::Object* {
        auto grid = Grid_Controller::instance;
        // A missing grid or a layout without tiles gives null, which also keeps the index 0 below
        // within bounds.
        if (!grid || grid->get_Grid_Tiles().empty()) return nullptr;
        // The index is applied first and ->* then picks the member out of that tile, so
        // Tile_0(&Grid_Tile::Visual) ends at the first tile's Visual.
        return Object_Of(grid->get_Grid_Tiles()[0]->*field);
    };
}

// A switch picture of the settings panel: switch 0 music, 1 sound, 2 vibration.
std::function<const pf::Object*(pf::World&)> Switch_Picture(size_t number,
                                                            pf::Ref<pf::Image> Settings_Panel::Pics::*picture) {
    // Both arguments are captured by value, since the lookup is called long after this function
    // has returned. The member pointer lets one function serve all four pictures of a switch.
    return [number, picture](pf::World& w) -> const pf::Object* {
        // Passing true takes in inactive objects, so the panel is found while the settings are
        // closed.
        auto* panel = w.findObjectOfType<Settings_Panel>(true);
        // No panel gives null. number goes straight in as an index, so it has to be one that
        // ToggleImages holds; the loop in Board_Rows keeps it between 0 and 2.
        return panel ? Object_Of(panel->ToggleImages[number].*picture) : nullptr;
    };
}

// A part of jar `jar` in the layout of `layout` jars.
template <class F>
std::function<const pf::Object*(pf::World&)> Jar_Part(int layout, size_t jar, F Jar_Data::*field) {
    // The member's type is left to the template because a jar's holder, image and texts need not
    // be references of one type; Object_Of brings each down to the plain object pointer that a
    // row's lookup returns.
    return [layout, jar, field](pf::World& w) -> const pf::Object* {
        auto* jars = w.findObjectOfType<All_Jars_References>(true);
        if (!jars) return nullptr;
        // The three layouts stand in order of their jar count, held as pointers so that no list is
        // copied. The array is made anew on each call because it belongs to the world's own jars
        // component.
        const std::vector<Jar_Data>* layouts[] = {&jars->Jar_1, &jars->Jar_2, &jars->Jar_3};
        // layout counts from 1 while jar counts from 0: layout 3 with jar 1 reads the second entry
        // of Jar_3. layout must lie between 1 and 3, as nothing here checks it.
        const auto& l = *layouts[layout - 1];
        // A layout with fewer jars than asked for gives null instead of reading past its end: jar
        // 2 in a list of two fails the test 2 < 2.
        return jar < l.size() ? Object_Of(l[jar].*field) : nullptr;
    };
}

// Puts together the board's table: fixed rows first, then rows made in loops for the jars and the
// settings switches, whose names follow a pattern. It runs while the program's statics are being
// set up, so it may create lookups but must not call them or touch a scene.
std::vector<Row> Board_Rows() {
    // A row holds an object's name, the kind of thing it should be and, where a component field
    // points at it, a lookup for that field. Rows without a lookup tie the name to no field. A
    // slash in a name leads from a holder to something under it, which tells apart parts that
    // share a name, such as the startPoint and endPoint of a mover. When a field is renamed, its
    // string here has to follow by hand, because the compiler checks only the member pointer.
    std::vector<Row> rows = {
        // Level start, modes, sound, board
        {"Levels_Spawn_Position", Kind::Object, Of(&Level_Manager::Levels_Spawn_Position)},
        {"bgSoundSource", Kind::Audio_Source, Of(&Sound_Manager::bgSoundSource)},
        {"effectSource", Kind::Audio_Source, Of(&Sound_Manager::effectSource)},
        {"Runner_Object", Kind::Object, Of(&Managers_Controller::Runner_Object)},
        {"Grid_Tiles_Parent", Kind::Object, Of(&Grid_Controller::Grid_Tiles_Parent)},
        {"Tile_0/Visual", Kind::Object, Tile_0(&Grid_Tile::Visual)},
        {"Tile_0/Visual_AdBased", Kind::Object, Tile_0(&Grid_Tile::Visual_AdBased)},
        {"Tile_0/Visual_ScoreBased", Kind::Object, Tile_0(&Grid_Tile::Visual_ScoreBased)},
        {"Tile_0/Visual_ScoreBased/Label_ScoreToUnlock", Kind::World_Text},

        // Offering and touch input
        {"Parent_ChipStacks", Kind::Object, Of(&Chip_Stack_Generator::Parent_ChipStacks)},
        {"Grid_Tiles", Kind::Object, Of(&Input_Manager::Grid_Tiles)},

        // Power-ups
        {"Panel_HammerFeature", Kind::Panel, Of(&PowerUpManager::Panel_HammerFeature)},
        {"Button_HammerFeature", Kind::Button, Of(&PowerUpManager::Button_HammerFeature)},
        {"Image_Hammer_PriceSection", Kind::Image, Of(&PowerUpManager::Image_Hammer_PriceSection)},
        {"Text_Hammer_Price", Kind::Text, Of(&PowerUpManager::Text_Hammer_Price)},
        {"Image_Hammer_RemainingPowers", Kind::Image, Of(&PowerUpManager::Image_Hammer_RemainingPowers)},
        {"Text_Hammer_RemainingTurns", Kind::Text, Of(&PowerUpManager::Text_Hammer_RemainingTurns)},
        {"Button_HammerFeature_Cross", Kind::Button, Of(&PowerUpManager::Button_HammerFeature_Cross)},
        {"Panel_HandFeature", Kind::Panel, Of(&PowerUpManager::Panel_HandFeature)},
        {"Button_HandFeature", Kind::Button, Of(&PowerUpManager::Button_HandFeature)},
        {"Image_Hand_PriceSection", Kind::Image, Of(&PowerUpManager::Image_Hand_PriceSection)},
        {"Text_Hand_Price", Kind::Text, Of(&PowerUpManager::Text_Hand_Price)},
        {"Image_Hand_RemainingPowers", Kind::Image, Of(&PowerUpManager::Image_Hand_RemainingPowers)},
        {"Text_Hand_RemainingTurns", Kind::Text, Of(&PowerUpManager::Text_Hand_RemainingTurns)},
        {"Button_HandFeature_Cross", Kind::Button, Of(&PowerUpManager::Button_HandFeature_Cross)},
        {"Button_RenewStackFeature", Kind::Button, Of(&PowerUpManager::Button_RenewStackFeature)},
        {"Image_RenewStack_PriceSection", Kind::Image, Of(&PowerUpManager::Image_RenewStack_PriceSection)},
        {"Text_RenewStack_Price", Kind::Text, Of(&PowerUpManager::Text_RenewStack_Price)},
        {"Image_RenewStack_RemainingPowers", Kind::Image, Of(&PowerUpManager::Image_RenewStack_RemainingPowers)},
        {"Text_RenewStack_RemainingTurns", Kind::Text, Of(&PowerUpManager::Text_RenewStack_RemainingTurns)},
        {"Panel_PowerUpsBuy", Kind::Panel, Of(&PowerUpManager::Panel_PowerUpsBuy)},
        {"Text_NotEnoughCoins", Kind::Text, Of(&PowerUpManager::Text_NotEnoughCoins)},
        {"Button_Hand_Ad", Kind::Button, Of(&PowerUpManager::Button_Hand_Ad)},
        {"Button_Reset_Ad", Kind::Button, Of(&PowerUpManager::Button_Reset_Ad)},
        {"Button_Knife_Ad", Kind::Button, Of(&PowerUpManager::Button_Knife_Ad)},
        {"Knife", Kind::Object, Of(&PowerUpManager::Knife)},

        // Mission screens
        {"Panel_Gameplay", Kind::Panel, Of(&UI_Manager::Panel_Gameplay)},
        {"Panel_SpawnChips", Kind::Panel, Of(&UI_Manager::Panel_SpawnChips)},
        {"Button_SpawnChips", Kind::Button, Of(&UI_Manager::Button_SpawnChips)},
        {"Button_SpawnRunner", Kind::Button, Of(&UI_Manager::Button_SpawnRunner)},
        {"Panel_MissionPass", Kind::Panel, Of(&UI_Manager::Panel_MissionPass)},
        {"Panel_NewChipUnlocked", Kind::Panel, Of(&UI_Manager::Panel_NewChipUnlocked)},
        {"Button_Next", Kind::Button, Of(&UI_Manager::Button_Next)},
        {"Button_X2_Reward", Kind::Button, Of(&UI_Manager::Button_X2_Reward)},
        {"Text_Level_Number_Passed", Kind::Text, Of(&UI_Manager::Text_Level_Number_Passed)},
        {"Text_Level_Coins", Kind::Text, Of(&UI_Manager::Text_Level_Coins)},
        {"Text_Level_Chips", Kind::Text, Of(&UI_Manager::Text_Level_Chips)},
        {"Image_NewFruit_BG", Kind::Image, Of(&UI_Manager::Image_NewFruit_BG)},
        {"Image_NewFruit_ForPopup", Kind::Image, Of(&UI_Manager::Image_NewFruit_ForPopup)},
        {"Image_NewFruit_ToFill", Kind::Image, Of(&UI_Manager::Image_NewFruit_ToFill)},
        {"Text_NewFruit_Caption", Kind::Text, Of(&UI_Manager::Text_NewFruit_Caption)},
        {"Panel_MissionFail", Kind::Panel, Of(&UI_Manager::Panel_MissionFail)},
        {"Text_Level_Number_Failed", Kind::Text, Of(&UI_Manager::Text_Level_Number_Failed)},
        {"Text_Jars_Progress", Kind::Text, Of(&UI_Manager::Text_Jars_Progress)},
        {"Button_Retry", Kind::Button, Of(&UI_Manager::Button_Retry)},
        {"Panel_RunnerHome", Kind::Panel, Of(&UI_Manager::Panel_RunnerHome)},
        {"Button_Play", Kind::Button, Of(&UI_Manager::Button_Play)},
        {"Button_RunnerBack", Kind::Button, Of(&UI_Manager::Button_RunnerBack)},
        {"Camera_ChipStackShowcase", Kind::Camera, Of(&UI_Manager::Camera_ChipStackShowcase)},
        {"Panel_ChipStackShowcase", Kind::Panel, Of(&UI_Manager::Panel_ChipStackShowcase)},
        {"Button_Continue", Kind::Button, Of(&UI_Manager::Button_Continue)},

        // Runner
        {"Runner_Object", Kind::Object, Of(&Managers_Controller::Runner_Object)},
        {"Levels_Parent", Kind::Object, Of(&Character_Controller::Levels_Parent)},
        // Taken by the character when it first wakes, with the runner's first showing.
        {"pathFollower", Kind::Object},
        {"Character/animator", Kind::Object},
        {"Level_0/chipsParentAndStartingPoint", Kind::Object, Of(&Level::chipsParentAndStartingPoint)},
        {"Level_0/Spawn_Position_0", Kind::Object,
         [](pf::World& w) -> const pf::Object* {
             // The && binds tighter than the ?:, so the first spawn position is read only when a
             // level was found and its list is not empty; otherwise the result is null. A lambda
             // is needed because Of takes a plain member and this is an element of a list.
             auto* level = w.findObjectOfType<Level>(true);
             return level && !level->Spawn_Positions.empty() ? Object_Of(level->Spawn_Positions[0]) : nullptr;
         }},
        {"Level_0/Rows_0/chipsParentAndStartingPoint", Kind::Object, Of(&Old_Level::chipsParentAndStartingPoint)},
        {"Level_0/Mover_0/startPoint", Kind::Object, Of(&ObjectMover::startPoint)},
        {"Level_0/Mover_0/endPoint", Kind::Object, Of(&ObjectMover::endPoint)},
        {"Character/target", Kind::Object, Of(&ChipsFollower::target)},
        {"Chips_Parent", Kind::Object, Of(&ChipsFollower::Chips_Parent)},
        {"ChipStack_ShowArea", Kind::Object, Of(&ChipsShowcaseAdjuster::ChipStack_ShowArea)},
        {"Panel_NoStacks", Kind::Panel, Of(&ChipsShowcaseAdjuster::Panel_NoStacks)},
        {"Panel_RunnerHud", Kind::Panel, Of(&Runner_Hud::Panel_RunnerHud)},
        {"Image_RunnerProgress", Kind::Image, Of(&Runner_Hud::Image_RunnerProgress)},
        {"Text_RunnerStacks", Kind::Text, Of(&Runner_Hud::Text_RunnerStacks)},
        {"Text_RunnerChips", Kind::Text, Of(&Runner_Hud::Text_RunnerChips)},
        {"Image_HurdleFlash", Kind::Image, Of(&Runner_Hud::Image_HurdleFlash)},
        {"Text_StackLost", Kind::Text, Of(&Runner_Hud::Text_StackLost)},

        // Coins and reward flight
        {"Panel_CoinArea", Kind::Panel, Of(&Coin_Manager::Panel_CoinArea)},
        {"Text_Coins", Kind::Text, Of(&Coin_Manager::Text_Coins)},
        {"Particle_Coins", Kind::Particles, Of(&Coin_Manager::Particle_Coins)},
        {"canvasRect", Kind::Panel, Of(&Images_Spawner::canvasRect)},
        {"canvasRect/target", Kind::Panel, Of(&Images_Spawner::target)},
        {"Particle_Sparkles", Kind::Object, Of(&Images_Spawner::Particle_Sparkles)},
        {"Fruit_Parent", Kind::Panel, Of(&Images_Spawner::Fruit_Parent)},

        // Jars
        {"Jar_1_Parent", Kind::Panel, Of(&All_Jars_References::Jar_1_Parent)},
        {"Jar_2_Parent", Kind::Panel, Of(&All_Jars_References::Jar_2_Parent)},
        {"Jar_3_Parent", Kind::Panel, Of(&All_Jars_References::Jar_3_Parent)},
        {"Image_Popup", Kind::Image, Of(&All_Jars_References::Image_Popup)},
        {"Text_LevelNumber", Kind::Text, Of(&All_Jars_References::Text_LevelNumber)},
        {"Text_LevelNumber_ForLevel", Kind::Text, Of(&All_Jars_References::Text_LevelNumber_ForLevel)},
        {"BG_Container", Kind::Panel, Of(&All_Jars_References::BG_Container)},

        // Shell and services
        {"AppOpenPanel", Kind::Object, Of(&MediationManager::AppOpenPanel)},
        {"Panel_Exit", Kind::Panel, Of(&ExitGame::Panel_Exit)},
        {"YesButton", Kind::Button, Of(&ExitGame::YesButton)},
        {"NoButton", Kind::Button, Of(&ExitGame::NoButton)},
        {"SwitchMusic", Kind::Button},
        {"SwitchSound", Kind::Button},
        {"SwitchVibration", Kind::Button},
        // The driver's names for the stand-ins' buttons.
        {"Close", Kind::Button},
        {"Consent", Kind::Button},
        {"Decline", Kind::Button},
    };
    // Each jar of each layout: its parts under its holder.
    for (int layout = 1; layout <= 3; ++layout)
        for (int jar = 0; jar < layout; ++jar) {
            // The jar's number goes up by one for the name only: layout 3 with jar 1 gives
            // "Jar_3_Parent/Jar_2". The inner loop stops at the layout's own number, so the three
            // layouts give 1 + 2 + 3 = 6 jars, and with four rows each 24 rows.
            const std::string at = "Jar_" + std::to_string(layout) + "_Parent/Jar_" + std::to_string(jar + 1);
            // The holder has its own row under the bare path, and the three parts below extend
            // that path. The lookup gets the jar still counted from 0, as it indexes the layout's
            // list.
            rows.push_back({at, Kind::Panel, Jar_Part(layout, size_t(jar), &Jar_Data::Jar)});
            rows.push_back({at + "/Image_To_Fill", Kind::Image, Jar_Part(layout, size_t(jar), &Jar_Data::Image_To_Fill)});
            // The current and total score are both texts, so Kind cannot tell them apart if their
            // member pointers are swapped; the name in each row has to match the member beside it.
            rows.push_back({at + "/Text_Jar_Current_Score", Kind::Text,
                            Jar_Part(layout, size_t(jar), &Jar_Data::Text_Jar_Current_Score)});
            rows.push_back({at + "/Text_Jar_Total_Score", Kind::Text,
                            Jar_Part(layout, size_t(jar), &Jar_Data::Text_Jar_Total_Score)});
        }
    // The four pictures of each settings switch.
    const char* switches[] = {"SwitchMusic", "SwitchSound", "SwitchVibration"};
    // n does two jobs: it picks the switch's name from the list above and the entry of
    // ToggleImages. The two orders therefore have to match, music, sound, vibration; reordering
    // one alone would look for one switch's pictures under another's name.
    for (size_t n = 0; n < 3; ++n) {
        const std::string at = std::string(switches[n]) + "/";
        // The trailing slash is already in the prefix, so for n = 1 this row is named
        // "SwitchSound/ImageBackOn". Four rows for each of three switches add 12 in all.
        rows.push_back({at + "ImageBackOn", Kind::Image, Switch_Picture(n, &Settings_Panel::Pics::ImageBackOn)});
        rows.push_back({at + "ImageBackOff", Kind::Image, Switch_Picture(n, &Settings_Panel::Pics::ImageBackOff)});
        rows.push_back({at + "ImageHandleOn", Kind::Image, Switch_Picture(n, &Settings_Panel::Pics::ImageHandleOn)});
        rows.push_back({at + "ImageHandleOff", Kind::Image, Switch_Picture(n, &Settings_Panel::Pics::ImageHandleOff)});
    }
    return rows;
}

// The initialiser is there for its call: setting up this constant registers the board's set-up
// function and rows under the name "Board" without any test naming them. A scene's entry therefore
// exists only in a program that links its file in.
const bool registered = scene_names::Register({
    "Board",
    [](game::Headless_Game& g) {
        // The stand-ins' widgets, as the app puts them over every scene.
        installServiceOverlays(g.world);
        // One frame is run after the overlays are installed, so that they have been through an
        // update before their buttons are looked up by name.
        g.world.runFrames(1);
    },
    Board_Rows(),
});

}  // namespace

namespace {

// Copies made from a template carry the template's name, so the template bears its field's.
TEST(SceneNames, BoardTemplatesBearTheirFieldNames) {
    // This test starts a game of its own with default options, because the templates are members
    // of components and not objects that the table's lookups would reach.
    game::Headless_Game g;
    // Both searches include inactive objects, so neither component has to be in view at the start
    // of a level.
    auto* spawner = g.world.findObjectOfType<game::Images_Spawner>(true);
    auto* powerUps = g.world.findObjectOfType<game::PowerUpManager>(true);
    // These checks use ASSERT because the lines after them read through the pointers; a failed
    // EXPECT would carry on into a null one.
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(powerUps, nullptr);
    // The dot, in place of an arrow, shows that the template is held by value inside the
    // component, so its name is read directly from there with no copy having been made first.
    EXPECT_EQ(spawner->Prefab_Fruits_Image.name, "Prefab_Fruits_Image");
    EXPECT_EQ(powerUps->Hammer_Effect.name, "Hammer_Effect");
}

}  // namespace
