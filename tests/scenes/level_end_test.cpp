// How a level's end shows on the board scene: the new-fruit pop-up only when the next level
// brings a chip colour in, the pass card's caption, the fail card's level and jars, and an armed
// power-up that the end disarms.
#include <gtest/gtest.h>

#include <string>

#include "core/Game_Controller.h"
#include "core/Level_Manager.h"
#include "core/PP.h"
#include "input/Chip_Stack_Generator.h"
#include "input/InputStates.h"
#include "input/Input_Manager.h"
#include "input/PowerUpManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Board_Content.h"
#include "shell/Scene_Index.h"
#include "tests/support/game/Headless_Game.h"
#include "ui/UI_Manager.h"

namespace {

using game::Headless_Game;
using game::PP;
using game::Standard_Content;

void Click(Headless_Game& g, const pf::Ref<pf::Button>& b) {
    ASSERT_TRUE(b && b->gameObject().activeInHierarchy()) << (b ? b->gameObject().name : "button");
    auto [lo, hi] = b->gameObject().getComponent<pf::RectTransform>()->screenBounds();
    g.Press((lo + hi) * 0.5f);
    g.Release();
    g.world.runFrames(2);
}

// With four colours to start and one more every four levels, all ten are in play from the
// 25th level (index 24) on.
TEST(LevelEnd, TheNewFruitPopUpShowsOnlyWhenTheNextLevelBringsAColourIn) {
    struct Case {
        int level;  // index of the level passed
        bool popUp;
        const char* caption;
    } cases[] = {
        {3, true, "New fruit unlocked!"},     // the fifth colour
        {4, false, "New fruit in 3 levels"},  //
        {6, false, "New fruit next level"},   //
        {23, true, "New fruit unlocked!"},    // the tenth
        {27, false, "Every fruit is in play"},
        {99, false, "Every fruit is in play"},
        {24, false, "Every fruit is in play"},
    };
    for (const auto& c : cases) {
        Headless_Game g({.level = c.level, .content = Standard_Content()});
        g.world.runFor(3);
        auto* ui = game::UI_Manager::instance.get();
        game::Game_Controller::instance->MissionPass();
        g.world.runFor(game::UI_Manager::Fill_Duration + 0.5);
        ASSERT_TRUE(ui->Panel_MissionPass->activeInHierarchy()) << c.level;
        EXPECT_EQ(ui->Panel_NewChipUnlocked->activeSelf(), c.popUp) << "level index " << c.level;
        EXPECT_EQ(ui->Text_NewFruit_Caption->text, c.caption) << "level index " << c.level;
        EXPECT_FALSE(game::Chip_Stack_Generator::Instance->Parent_ChipStacks->activeInHierarchy())
            << "the stacks still offered leave the view";
    }
}

TEST(LevelEnd, TheFailCardNamesTheLevelAndHowFarTheJarsGot) {
    Headless_Game g({.level = 6, .content = Standard_Content()});
    g.world.runFor(3);
    auto levels = game::Level_Manager::instance;
    levels->Current_Level_Score = 12;
    game::Game_Controller::instance->MissionFail();
    g.world.runFrames(2);
    auto* ui = game::UI_Manager::instance.get();
    ASSERT_TRUE(ui->Panel_MissionFail->activeInHierarchy());
    EXPECT_EQ(ui->Text_Level_Number_Failed->text, "Level 7");
    EXPECT_EQ(ui->Text_Jars_Progress->text,
              "Jars filled: 12 / " + std::to_string(levels->Current_Level_Score_Target));
}

// A level that ends with the hammer or the hand armed ends the mode: no banner or cross is
// left behind the card, the board takes no more power-up taps, and the power-up, never used,
// is still there.
TEST(LevelEnd, AnArmedPowerUpEndsWithTheLevelAndStaysCounted) {
    struct Case {
        const char* name;
        bool hand, pass;
    } cases[] = {{"hammer, pass", false, true}, {"hammer, fail", false, false}, {"hand, pass", true, true},
                 {"hand, fail", true, false}};
    for (const auto& c : cases) {
        Headless_Game g({.level = 2, .content = Standard_Content()});
        PP::PlayerHammerPowerUp(2);
        PP::PlayerHandPowerUp(2);
        g.world.runFor(3);
        auto* power = g.world.findObjectOfType<game::PowerUpManager>(true);
        power->UpdateUI();
        Click(g, c.hand ? power->Button_HandFeature : power->Button_HammerFeature);
        const auto& banner = c.hand ? power->Panel_HandFeature : power->Panel_HammerFeature;
        ASSERT_TRUE(banner->activeInHierarchy()) << c.name;
        ASSERT_NE(game::Input_Manager::instance->InputState, game::InputStates::Normal) << c.name;

        if (c.pass)
            game::Game_Controller::instance->MissionPass();
        else
            game::Game_Controller::instance->MissionFail();
        g.world.runFrames(2);
        EXPECT_FALSE(banner->activeInHierarchy()) << c.name;
        EXPECT_EQ(game::Input_Manager::instance->InputState, game::InputStates::Normal) << c.name;
        EXPECT_EQ(c.hand ? PP::PlayerHandPowerUp() : PP::PlayerHammerPowerUp(), 2) << c.name;
        auto* ui = game::UI_Manager::instance.get();
        EXPECT_TRUE((c.pass ? ui->Panel_MissionPass : ui->Panel_MissionFail)->activeInHierarchy()) << c.name;
    }
}

// The settings on the board lead back to the islands.
TEST(LevelEnd, TheBoardsSettingsOfferAWayBackToTheIslands) {
    Headless_Game g({.level = 2, .content = Standard_Content()});
    g.world.runFor(3);
    pf::Object* gear = g.world.find("Button_Settings", true);
    ASSERT_NE(gear, nullptr);
    Click(g, gear->getComponent<pf::Button>());
    pf::Object* back = g.world.find("Button_Settings_Islands", true);
    ASSERT_NE(back, nullptr);
    Click(g, back->getComponent<pf::Button>());
    g.world.runFor(1);
    EXPECT_EQ(g.world.activeSceneIndex(), game::Scene_Index::Islands);
}

}  // namespace
