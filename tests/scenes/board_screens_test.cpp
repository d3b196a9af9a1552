/*
 * Works the panels and buttons around the board the way a player does: Centre finds the middle of
 * a control on the screen and Tap presses and releases there. The outcome is read from three
 * places: the stored PP values, the managers' shared `instance` objects and the panels' active
 * state. Amounts such as cash or hammers are written to PP before the tap that spends them.
 * Loading another scene replaces the managers and panels, so pointers taken earlier are not to be
 * followed after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "board/Grid_Tile.h"
#include "core/Game_Controller.h"
#include "core/PP.h"
#include "core/Sound_Manager.h"
#include "input/Input_Manager.h"
#include "input/PowerUpManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Screen.h"
#include "platform/content/Content.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/Board_Content.h"
#include "tests/support/game/Headless_Game.h"
#include "meta/Island_Manager.h"
#include "shell/Scene_Index.h"
#include "shell/Settings_Panel.h"
#include "ui/All_Jars_References.h"
#include "ui/Coin_Manager.h"
#include "ui/Images_Spawner.h"
#include "ui/UI_Manager.h"

namespace {

using game::Headless_Game;
using game::InputStates;
using game::PP;
using game::Standard_Content;

// Averages the two corners of the screen rectangle: (100, 200) and (300, 260) give (200, 230). The
// component's own object must carry a RectTransform, as the result is not checked for null.
glm::vec2 Centre(pf::Component& c) {
    auto [lo, hi] = c.gameObject().getComponent<pf::RectTransform>()->screenBounds();
    return (lo + hi) * 0.5f;
}

void Tap(Headless_Game& g, glm::vec2 p) {
    g.Press(p);
    g.Release();
}

game::PowerUpManager* Store(Headless_Game& g) {
    return g.world.findObjectOfType<game::PowerUpManager>();
}

TEST(BoardScreens, NoButtonOfTheGameplayScreenLiesOverATileOrAnOfferedStack) {
    const int layouts = int(Standard_Content()->Layouts.size());
    for (int level = 0; level < layouts; ++level) {
        SCOPED_TRACE(level);
        Headless_Game g({.level = level, .content = Standard_Content()});
        auto* ui = game::UI_Manager::instance.get();
        ASSERT_NE(ui, nullptr);
        std::vector<glm::vec2> board;
        for (int t = 0; t < int(g.Tiles().size()); ++t) board.push_back(g.Tile_Point(t));
        for (int s = 0; s < 3; ++s) board.push_back(g.Slot_Point(s));
        for (auto* b : ui->Panel_Gameplay->getComponentsInChildren<pf::Button>()) {
            // The search through the children may also return hidden buttons, which take no touch
            // and so may overlap the board.
            if (!b->gameObject().activeInHierarchy()) continue;
            auto [lo, hi] = b->rectTransform()->screenBounds();
            // Each button is widened by 20 pixels on all sides, to allow for the width of a
            // finger. A button from x 100 to 200 on the same row rejects a point at 215 and allows
            // one at 225.
            for (glm::vec2 p : board)
                EXPECT_FALSE(p.x > lo.x - 20 && p.x < hi.x + 20 && p.y > lo.y - 20 && p.y < hi.y + 20)
                    << b->gameObject().name << " covers a board point at " << p.x << "," << p.y;
        }
    }
}

TEST(BoardScreens, BuyingAHandFromTheScreenArmsItAndShowsTheCoinsLeft) {
    Headless_Game g({.content = Standard_Content()});
    PP::PlayerCash(60);
    auto* store = Store(g);
    ASSERT_NE(store, nullptr);
    // The cash was written straight to PP, so the store is told to refresh before its button is
    // tapped.
    store->UpdateUI();
    Tap(g, Centre(*store->Button_HandFeature));
    // A hand costs 50 coins: 60 becomes 10, and the coin label must show the same number.
    EXPECT_EQ(PP::PlayerCash(), 10);
    EXPECT_EQ(game::Input_Manager::instance->InputState, InputStates::HandFeature);
    EXPECT_EQ(game::Coin_Manager::instance->Text_Coins->text, "10");
    EXPECT_FALSE(game::UI_Manager::instance->Panel_Gameplay->activeSelf());
    EXPECT_TRUE(store->Panel_HandFeature->activeSelf());

    // The cross leaves the hand mode without using it, which must bring back both the normal input
    // state and the panels that were hidden.
    Tap(g, Centre(*store->Button_HandFeature_Cross));
    EXPECT_EQ(game::Input_Manager::instance->InputState, InputStates::Normal);
    EXPECT_TRUE(game::UI_Manager::instance->Panel_Gameplay->activeSelf());
    EXPECT_TRUE(game::Coin_Manager::instance->Panel_CoinArea->activeSelf());
}

TEST(BoardScreens, AHammerStrikeBringsTheGameplayScreenBackWhenTheKnifeHasChopped) {
    Headless_Game g({.content = Standard_Content()});
    auto tiles = g.Tiles();
    int occupied = -1;
    // Takes the first open tile, as the second loop condition ends the search once one is found.
    // It becomes occupied only by the drag below.
    for (int t = 0; t < int(tiles.size()) && occupied < 0; ++t)
        if (tiles[size_t(t)]->Is_Open()) occupied = t;
    ASSERT_GE(occupied, 0);
    g.world.runFor(1.1);  // the first set slides in from beyond the screen's edge
    g.Drag(g.Slot_Point(0), g.Tile_Point(occupied));
    g.world.runFor(2);
    // The strike needs a tile whose stack has come to rest, so this is asserted before the hammer
    // is chosen.
    ASSERT_TRUE(tiles[size_t(occupied)]->ChipsPlaced);
    // With one hammer in hand the strike is paid from the stock: the count goes from 1 to 0.
    PP::PlayerHammerPowerUp(1);
    auto* store = Store(g);
    store->Select_Hammer();
    Tap(g, g.Tile_Point(occupied));
    EXPECT_EQ(PP::PlayerHammerPowerUp(), 0);
    // The knife shows at once, but the chips and the panels change only as it chops, so those are
    // checked after 1.5 seconds.
    EXPECT_TRUE(store->Knife->activeSelf());
    g.world.runFor(1.5);
    EXPECT_TRUE(tiles[size_t(occupied)]->Chips.empty());
    EXPECT_FALSE(store->Knife->activeSelf());
    EXPECT_FALSE(store->Panel_HammerFeature->activeSelf());
    EXPECT_TRUE(game::UI_Manager::instance->Panel_Gameplay->activeSelf());
    EXPECT_TRUE(game::Coin_Manager::instance->Panel_CoinArea->activeSelf());
    g.world.runFor(1.0);
    // With no hammers left the store shows 0 turns and offers the price again.
    EXPECT_EQ(store->Text_Hammer_RemainingTurns->text, "0");
    EXPECT_TRUE(store->Image_Hammer_PriceSection->gameObject().activeSelf());
}

TEST(BoardScreens, NextOnThePassScreenGoesToTheIslandsWithTheLevelsBalls) {
    Headless_Game g({.level = 2, .content = Standard_Content()});
    PP::PlayerCash(0);
    game::Game_Controller::instance->MissionPass();
    auto* ui = game::UI_Manager::instance.get();
    EXPECT_TRUE(ui->Panel_MissionPass->activeSelf());
    EXPECT_EQ(ui->Text_Level_Number_Passed->text, "Level 3");
    // Gives the pass screen time to finish appearing, so that Next is tapped where it comes to
    // rest.
    g.world.runFor(2);
    Tap(g, Centre(*ui->Button_Next));
    // The tap only asks for the new scene; the frames let the change happen.
    g.world.runFrames(2);
    EXPECT_EQ(PP::PlayerCash(), 5);
    EXPECT_EQ(g.world.activeSceneIndex(), game::Scene_Index::Islands);
    EXPECT_EQ(PP::CurrentLevel(), 3);
    EXPECT_GT(PP::PlayerBalls(), 0);
    // The board's manager went with its scene, so `ui` must not be used from here on.
    EXPECT_FALSE(game::UI_Manager::instance);
    EXPECT_TRUE(game::Island_Manager::Instance);
}

// The `true` includes inactive objects, so buttons inside a closed panel are found too. The result
// is null both when the name is missing and when the object has no Button.
pf::Button* Named_Button(Headless_Game& g, const std::string& name) {
    pf::Object* o = g.world.find(name, true);
    return o ? o->getComponent<pf::Button>() : nullptr;
}

// Names of the one-shots played so far, oldest first, or an empty list when the audio has no
// recording backend.
std::vector<std::string> One_Shots(Headless_Game& g) {
    auto* rec = g.world.service<pf::Audio>().recording();
    return rec ? rec->oneShots() : std::vector<std::string>{};
}

TEST(BoardScreens, TheGearOpensTheSettingsWhereSoundOffSilencesLaterOneShots) {
    Headless_Game g({.content = Standard_Content()});
    pf::Object* screen = g.world.find("Panel_Settings", true);
    auto* gear = Named_Button(g, "Button_Settings");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(gear, nullptr);
    // Built with the scene, then hidden: the stored toggles already reached the sources.
    EXPECT_FALSE(screen->activeSelf());
    ASSERT_NE(g.world.findObjectOfType<game::Settings_Panel>(true), nullptr);
    EXPECT_TRUE(g.world.findObjectOfType<game::Settings_Panel>(true)->isSoundOn);
    auto* sound = game::Sound_Manager::instance.get();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->effectSource->enabled());

    Tap(g, Centre(*gear));
    EXPECT_TRUE(screen->activeInHierarchy());
    ASSERT_FALSE(One_Shots(g).empty());
    EXPECT_EQ(One_Shots(g).back(), "ButtonPressed");
    // The board takes no pointer while the panel is over it.
    EXPECT_FALSE(game::Input_Manager::instance->enabled());

    Tap(g, Centre(*Named_Button(g, "SwitchSound")));
    // The stored state for sound off is 2, not 0.
    EXPECT_EQ(PP::PlayerSoundState(), 2);
    EXPECT_FALSE(sound->effectSource->enabled());
    // Counted after the switch was tapped, so that any sound of that tap is not taken for a later
    // one.
    const size_t before = One_Shots(g).size();
    Tap(g, Centre(*Named_Button(g, "Button_Close_Settings")));  // its click is a one-shot
    sound->PlayOneShot(sound->MissionPass, 1);
    EXPECT_EQ(One_Shots(g).size(), before);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(game::Input_Manager::instance->enabled());

    // The next level's scene builds its own panel, closed, which applies the stored switch.
    g.Load_Board(1);
    pf::Object* next = g.world.find("Panel_Settings", true);
    ASSERT_NE(next, nullptr);
    // Only the addresses are compared; `screen` belonged to the previous scene and is not
    // followed.
    EXPECT_NE(next, screen);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_EQ(g.world.findObjectsOfType<game::Settings_Panel>(true).size(), 1u);
    ASSERT_TRUE(game::Sound_Manager::instance);
    EXPECT_FALSE(game::Sound_Manager::instance->effectSource->enabled());
    // Counted afresh, so that nothing played during the load can hide or fake a click.
    const size_t quiet = One_Shots(g).size();
    game::Sound_Manager::instance->PlayButtonClickSound();
    EXPECT_EQ(One_Shots(g).size(), quiet);
}

}  // namespace

namespace {

// The fruit of a merge flies to the jars: wherever the jars are built, the flight must land
// there, on a tall phone and on a wide tablet alike.
TEST(BoardScreens, TheRewardFlightLandsWhereTheJarsSit) {
    // The first two sizes share the 9:16 shape at different scales; the third is the wider 3:4.
    for (glm::ivec2 size : {glm::ivec2{1080, 1920}, glm::ivec2{540, 960}, glm::ivec2{1536, 2048}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Headless_Game g({.content = Standard_Content()});
        // The constructor has already built a board at its own size, so the size is set first and
        // the level loaded again to lay everything out for it.
        g.world.service<pf::Screen>().setSize(size.x, size.y);
        g.Load_Board(0);
        auto* spawner = g.world.findObjectOfType<game::Images_Spawner>();
        auto* jars = g.world.findObjectOfType<game::All_Jars_References>();
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(jars, nullptr);
        ASSERT_TRUE(spawner->target);
        const glm::vec2 goal = Centre(*spawner->target);
        const glm::vec2 home = Centre(*jars);
        EXPECT_NEAR(goal.x, home.x, 0.5f);
        EXPECT_NEAR(goal.y, home.y, 0.5f);
        // The level-start pop-up holds the jars for a moment, then they fly home.
        g.world.runFor(6);
        // All three holders must come home, including those whose jars this one-jar level does not
        // use.
        for (auto* holder : {&jars->Jar_1_Parent, &jars->Jar_2_Parent, &jars->Jar_3_Parent}) {
            ASSERT_TRUE(*holder);
            const glm::vec2 at = Centre(*(*holder)->getComponent<pf::RectTransform>());
            EXPECT_NEAR(goal.x, at.x, 0.5f);
            EXPECT_NEAR(goal.y, at.y, 0.5f);
        }
    }
}

}  // namespace
