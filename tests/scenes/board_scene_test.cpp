/*
 * Checks the board from its scene list and chip templates up to whole levels played by dragging.
 * The first two tests after the layout helper need only a bare pf::World; the others build a
 * Headless_Game, step its world with runFor and read the result from the tiles and the shared
 * `instance` objects. A drag needs screen points, and a slot has none until its stack has slid in,
 * so the tests that play run at least 1.1 seconds before they aim.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "board/Chip.h"
#include "board/Chip_Stack.h"
#include "board/Grid_Controller.h"
#include "board/Grid_Tile.h"
#include "core/Game_Controller.h"
#include "core/Level_Manager.h"
#include "core/PP.h"
#include "input/Chip_Stack_Generator.h"
#include "input/Input_Manager.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/material/Renderer.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/TestAdsNetwork.h"
#include "platform/ui/Text.h"
#include "scenes/Board_Content.h"
#include "scenes/Game_Scenes.h"
#include "tests/support/game/Headless_Game.h"
#include "scenes/Service_Overlays.h"
#include "shell/Scene_Index.h"
#include "ui/All_Jars_References.h"

namespace {

using game::Chip_Color;
using game::Headless_Game;
using game::PP;
using game::Standard_Content;

// The standard content on a board of the given layout text.
std::shared_ptr<const game::Board_Content> On_Board(std::string_view layout) {
    // Works on a copy, so the object that Standard_Content returned keeps its own layouts.
    auto c = std::make_shared<game::Board_Content>(*Standard_Content());
    c->Layouts = {game::Layout_Loader::Parse_Text(layout, "test.json", c->Chips_Data, c->Grid_Data)};
    // Levels are made from Layouts, so they are remade after the swap; otherwise the copy would
    // still carry the templates of the standard boards.
    c->Levels = game::Layout_Loader::Make_Templates(c->Layouts);
    return c;
}

TEST(BoardScene, TheSceneListFollowsTheBuildIndices) {
    pf::World world;
    game::registerGameScenes(world, Standard_Content());
    // Asserted, not just expected, because the next lines index the list and a short one would be
    // read past its end.
    ASSERT_EQ(world.sceneCount(), game::Scene_Index::Count);
    EXPECT_EQ(world.scenes()[game::Scene_Index::Splash].name, "Splash");
    EXPECT_EQ(world.scenes()[game::Scene_Index::Board].name, "Board");
}

TEST(BoardScene, ChipTemplatesBuildEachColourWithItsMeshAndLabel) {
    auto prefabs = Standard_Content()->Chips_Prefabs;
    ASSERT_EQ(int(prefabs->chips.size()), game::Chip_Color_Count);
    pf::World world;
    // Colours count from 1 up to and including Chip_Color_Count, so 0 is never asked for.
    for (int c = 1; c <= game::Chip_Color_Count; ++c) {
        auto& chip = world.instantiate(*prefabs->Template_For(Chip_Color(c)));
        EXPECT_EQ(chip.getComponent<game::Chip>()->Chip_Color, Chip_Color(c));
        auto* r = chip.getComponentInChildren<pf::Renderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mesh, pf::MeshKind::HexPrism);
        EXPECT_NE(chip.getComponentInChildren<pf::WorldText>(), nullptr);
    }
    // Colours differ from one another.
    std::set<std::tuple<float, float, float>> tints;
    for (int c = 1; c <= game::Chip_Color_Count; ++c) {
        auto& chip = world.instantiate(*prefabs->Template_For(Chip_Color(c)));
        auto col = chip.getComponentInChildren<pf::Renderer>()->drawnMaterial()->color;
        // The set keeps one entry for equal tints: two colours with the same red, green and blue
        // would leave it one short of Chip_Color_Count.
        tints.insert({col.r, col.g, col.b});
    }
    EXPECT_EQ(int(tints.size()), game::Chip_Color_Count);
}

TEST(BoardScene, EveryLayoutAndTheOfferingShowBelowTheJars) {
    Headless_Game g({.content = Standard_Content()});
    const int layouts = int(Standard_Content()->Layouts.size());
    ASSERT_GE(layouts, 1);
    for (int level = 0; level < layouts; ++level) {
        SCOPED_TRACE(level);
        // One game goes through all the layouts, so the camera, tiles and points are fetched again
        // after each load.
        g.Load_Board(level);
        g.world.runFor(1.1);  // the offered set has slid in
        auto* cam = pf::Camera::main(g.world);
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->gameObject().tag, "MainCamera");
        // The y of a unit forward vector is -1 when looking straight down. Between -0.95 and -0.5
        // the camera is tilted roughly 72 to 30 degrees below the horizontal.
        EXPECT_GT(cam->transform().forward().y, -0.95f) << "looks down at an angle, not straight";
        EXPECT_LT(cam->transform().forward().y, -0.5f);
        const auto tiles = g.Tiles();
        EXPECT_EQ(tiles.size(), Standard_Content()->Layouts[size_t(level)].tiles.size());
        std::vector<glm::vec2> points;
        for (int t = 0; t < int(tiles.size()); ++t) points.push_back(g.Tile_Point(t));
        for (int s = 0; s < 3; ++s) points.push_back(g.Slot_Point(s));
        for (auto p : points) {
            // Screen y grows downwards, so "below the jars" means a larger y. The x limits leave
            // 60 pixels free on either side of a screen 1080 wide.
            EXPECT_GT(p.x, 60.0f);
            EXPECT_LT(p.x, 1020.0f);
            EXPECT_GT(p.y, 480.0f) << "below the jars";
            EXPECT_LT(p.y, 1860.0f);
        }
        // Slots lie below (nearer the player than) every tile.
        for (int t = 0; t < int(tiles.size()); ++t) EXPECT_LT(g.Tile_Point(t).y, g.Slot_Point(0).y - 40);
    }
}

TEST(BoardScene, TheBoardSceneStartsALevel) {
    // The first shipped level with two jars: the target is their sum.
    int index = 0;
    while (index < 100 && Standard_Content()->Chip_Level_Data->Level(index).Jar.size() != 2) ++index;
    // The search tries levels 0 to 99. If none has two jars, index is 100 and the assert below
    // decides before Chip_Score is read at 0 and 1.
    const auto& goal = Standard_Content()->Chip_Level_Data->Level(index);
    ASSERT_EQ(goal.Jar.size(), 2u);
    Headless_Game g({.level = index, .content = Standard_Content()});
    auto hub = game::Game_Controller::instance;
    ASSERT_TRUE(hub);
    ASSERT_TRUE(game::Level_Manager::instance);
    EXPECT_EQ(game::Level_Manager::instance->Current_Level_Score_Target,
              goal.Chip_Score[0] + goal.Chip_Score[1]);
    ASSERT_TRUE(game::Grid_Controller::instance);
    ASSERT_TRUE(game::Input_Manager::instance);
    g.world.runFor(1.1);
    for (int s = 0; s < 3; ++s) {
        ASSERT_NE(g.Offered(s), nullptr);
        EXPECT_EQ(g.Offered(s)->chip_stack.size(), 5u);
    }
    auto* jars = g.world.findObjectOfType<game::All_Jars_References>();
    ASSERT_NE(jars, nullptr);
    // The index counts from 0 and the label from 1: index 3 reads "Level 4".
    EXPECT_EQ(jars->Text_LevelNumber->text, "Level " + std::to_string(index + 1));
    // Two jars use the Jar_2 group, both of its jars shown, while the first jar of the three-jar
    // group stays hidden.
    EXPECT_TRUE(jars->Jar_2[0].Jar->activeSelf());
    EXPECT_TRUE(jars->Jar_2[1].Jar->activeSelf());
    EXPECT_FALSE(jars->Jar_3[0].Jar->activeSelf());
    EXPECT_EQ(jars->Jar_2[1].Text_Jar_Total_Score->text, std::to_string(goal.Chip_Score[1]));
}

// Waits until no tile is busy and nothing moves, or `seconds` pass.
void Settle(Headless_Game& g, double seconds = 8) {
    // Runs the whole time in quarter-second steps with no early exit: the default 8 seconds makes
    // 32 steps.
    for (double t = 0; t < seconds; t += 0.25) g.world.runFor(0.25);
}

TEST(BoardScene, APlayedLevelIsPassedThroughTheFinger) {
    Headless_Game g({.content = Standard_Content()});
    // Both settings are written before Load_Board so that the level starts with them; the board
    // built by the constructor was set up earlier.
    PP::SpawnMode_Level_StartingChips(1);  // every offered chip is red
    PP::LevelsIntervalForNewChip(0);
    g.Load_Board(0);  // level 1: one jar taking every colour, 20 chips
    int passes = 0;
    // Subscribed after the load, so that the count belongs to the controller of the level being
    // played.
    game::Game_Controller::instance->OnMissionPass.subscribe(nullptr, [&] { ++passes; });
    g.world.runFor(1.1);
    const auto tiles = g.Tiles();
    const int a = 9;  // the middle of the board
    // Finds the index of the first neighbour of tile a, because the tests aim by index while tiles
    // know each other by reference. It is -1 when there is no such neighbour or it is not in the
    // list, and the assert below stops the test then.
    const int b = g.Tiles()[a]->Neighboring_Cells[0].get() == nullptr ? -1 : [&] {
        for (int i = 0; i < int(tiles.size()); ++i)
            if (tiles[size_t(i)] == tiles[a]->Neighboring_Cells[0].get()) return i;
        return -1;
    }();
    ASSERT_GE(b, 0);
    int slot = 0;
    // `slot` is captured by reference and carries over between calls, so each call goes on from
    // the last used slot and skips empty ones. The wait is at most 20 steps of 0.1, or 2 seconds.
    auto place = [&](int tile) {
        while (!g.Offered(slot)) slot = (slot + 1) % 3;
        // A new set slides in from beyond the screen's edge: the finger waits until it shows.
        for (int k = 0; k < 20 && g.Slot_Point(slot) == Headless_Game::kNowhere; ++k) g.world.runFor(0.1);
        g.Drag(g.Slot_Point(slot), g.Tile_Point(tile));
    };
    // Each round drops five reds on a and five on its neighbour b, which merge and vanish as ten.
    // Two rounds clear 20 chips, the level's target. The third of the four drops empties the first
    // set of three, so the fourth needs the new set.
    for (int round = 0; round < 2; ++round) {
        place(a);
        EXPECT_EQ(tiles[size_t(a)]->Chips.size(), 5u);
        place(b);
        Settle(g);
        EXPECT_TRUE(tiles[size_t(a)]->Chips.empty());
        EXPECT_TRUE(tiles[size_t(b)]->Chips.empty()) << "ten reds vanished";
        g.world.runFor(1.1);  // a new set slides in after the third placement
    }
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(game::Game_Controller::instance->MissionEnded);
    EXPECT_EQ(game::Level_Manager::instance->Current_Level_Score, 20);
    EXPECT_TRUE(game::Input_Manager::instance->IsMissionPassed);
    // Input has stopped: a drag leaves the offered stack in its slot.
    while (!g.Offered(slot)) slot = (slot + 1) % 3;
    g.Drag(g.Slot_Point(slot), g.Tile_Point(a));
    EXPECT_NE(g.Offered(slot), nullptr);
    EXPECT_TRUE(tiles[size_t(a)]->Chips.empty());
}

// Read as axial hexagon coordinates, (-2, 1) and (2, -1) are four steps apart, so neither tile
// borders the other.
TEST(BoardScene, ALevelWithNoOpenTileLeftIsFailed) {
    // Two tiles too far apart to merge: two drops close the board.
    Headless_Game g({.content = On_Board(R"({"tiles": [{"q": -2, "r": 1}, {"q": 2, "r": -1}]})")});
    int fails = 0, passes = 0;
    game::Game_Controller::instance->OnMissionFail.subscribe(nullptr, [&] { ++fails; });
    game::Game_Controller::instance->OnMissionPass.subscribe(nullptr, [&] { ++passes; });
    g.world.runFor(1.1);
    // The size is read before the drag, since the stack leaves its slot when it is dropped.
    const auto first = g.Offered(0)->chip_stack.size();
    g.Drag(g.Slot_Point(0), g.Tile_Point(0));
    g.world.runFor(1.0);
    EXPECT_EQ(fails, 0) << "one tile is still open";
    EXPECT_EQ(g.Tiles()[0]->Chips.size(), first);
    g.Drag(g.Slot_Point(1), g.Tile_Point(1));
    g.world.runFor(0.6);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(passes, 0);
    EXPECT_TRUE(game::Input_Manager::instance->IsMissionFailed);
    // Two more seconds give a repeated fail event time to show, so the count proves that it fires
    // once.
    g.world.runFor(2.0);
    EXPECT_EQ(fails, 1) << "once";
}

}  // namespace

namespace {

TEST(BoardScene, NothingMovesUnderAFullScreenAdvertisement) {
    Headless_Game g({.content = Standard_Content()});
    game::installServiceOverlays(g.world);
    auto& ads = *pf::sdk::Sdk::of(g.world).testAds();
    // Filled by the load callback, which captures it by reference; it stays null until the world
    // has run past the load delay.
    std::shared_ptr<pf::sdk::FullScreenAd> ad;
    ads.load(pf::sdk::AdFormat::Interstitial, "unit", {},
             [&](std::shared_ptr<pf::sdk::FullScreenAd> a, std::optional<pf::sdk::AdError>) { ad = a; });
    // Covers two waits in one run: the advertisement's load delay and the 1.1 seconds in which the
    // offered set slides in.
    g.world.runFor(ads.config.loadDelay + 1.1);
    ASSERT_TRUE(ad);
    ad->show();
    g.world.runFor(0.1);
    g.Drag(g.Slot_Point(0), g.Tile_Point(4));
    g.world.runFor(0.5);
    EXPECT_NE(g.Offered(0), nullptr) << "the drag went to the advertisement, not the board";
    EXPECT_TRUE(g.Tiles()[4]->Chips.empty());

    ads.close();
    g.world.runFor(0.1);
    // The very same drag is repeated, so the open advertisement is the only thing that can explain
    // why the first one moved nothing.
    g.Drag(g.Slot_Point(0), g.Tile_Point(4));
    g.world.runFor(0.5);
    EXPECT_EQ(g.Offered(0), nullptr) << "once it is closed the board plays again";
}

}  // namespace
