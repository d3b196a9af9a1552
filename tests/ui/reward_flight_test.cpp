/*
 * Checks the pictures that fly from a finished stack's tile to the goal display, and the coin
 * panel. FlightFixture adds a camera, a canvas and the spawner to a small board, then runs a frame
 * so the spawner can start before a test reports a stack through the hub. The pictures in flight
 * are the children of Fruit_Parent, so counting them shows how many were made and when they are
 * gone. The coin test needs no board and builds its own small world.
 */
#include <gtest/gtest.h>

#include "core/PP.h"
#include "platform/camera/Camera.h"
#include "platform/material/ParticleBurst.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/board/BoardFixture.h"
#include "tests/ui/UiFixture.h"
#include "ui/Coin_Manager.h"
#include "ui/Images_Spawner.h"

namespace {

using board_testing::BoardFixture;
using game::Chip_Color;
using game::PP;

// The fixture hands both times to the spawner, and the expected spacing of the stream is checked
// against kDelay.
constexpr float kDelay = 0.05f;
constexpr float kMoveTime = 0.5f;

// A two-tile board under a camera looking straight down, a canvas with the goal display at the
// top and the spawner, for a level whose jars are given.
struct FlightFixture : BoardFixture {
    game::Images_Spawner* spawner = nullptr;
    pf::RectTransform* target = nullptr;
    pf::TweenAnimation* pulse = nullptr;
    pf::Object* sparkles = nullptr;
    pf::Object* fruitParent = nullptr;
    pf::Camera* camera = nullptr;

    // The base class has already made the board, the hub and the harness when this body runs, so
    // the store and the world are ready to use.
    explicit FlightFixture(game::Single_Level_Data level)
        : BoardFixture(R"({"tiles": [{"q": 0, "r": 0}, {"q": 1, "r": 0}]})") {
        game::PP::bind(*h.store);
        auto data = std::make_shared<game::Chip_Level_Data>();
        data->Single_Level_Data.push_back(std::move(level));
        Build(std::move(data));
        world.runFrames(1);  // the spawner starts
    }

    void Build(std::shared_ptr<game::Chip_Level_Data> data) {
        pf::World::BuildScope scope(world);
        auto& cam = world.createObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().setEulerAngles({90, 0, 0});
        cam.transform().setPosition({0, 3, 0});
        camera = &cam.addComponent<pf::Camera>();

        auto& canvas = world.createObject("Canvas");
        canvas.addComponent<pf::Canvas>();
        auto& rect = canvas.createChild("Canvas_Rect");
        rect.addComponent<pf::RectTransform>().stretch();
        auto& goal = rect.createChild("Goal");
        target = &goal.addComponent<pf::RectTransform>();
        target->set({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {300, 200}, {0, 200});
        pulse = &goal.addComponent<pf::TweenAnimation>();
        // The pulse swings back and forth without end, so it stops only when the spawner stops it;
        // the stream test relies on that.
        pulse->build = [](pf::Tweens& tw, pf::Object& o) { return tw.scale(o, 1.2f, 0.1f); };
        pulse->loops = -1;
        pulse->loopType = pf::LoopType::Yoyo;
        sparkles = &goal.createChild("Particle_Sparkles");
        sparkles->addComponent<pf::ParticleBurst>();
        // Kept empty here, since pictures() takes every child for a picture in flight.
        fruitParent = &rect.createChild("Fruit_Parent");
        fruitParent->addComponent<pf::RectTransform>().stretch();

        spawner = &canvas.addComponent<game::Images_Spawner>();
        spawner->Chip_Level_Data = data;
        spawner->Fruits_Images = ui_testing::Ten_Fruits();
        spawner->canvasRect = rect.getComponent<pf::RectTransform>();
        spawner->target = target;
        spawner->target_Tween = pulse;
        spawner->Particle_Sparkles = sparkles->ref();
        spawner->Fruit_Parent = fruitParent->ref();
        spawner->MoveTime = kMoveTime;
        spawner->delay = kDelay;
        spawner->Prefab_Fruits_Image.name = "Fruit";
        spawner->Prefab_Fruits_Image.build = [](pf::Object& o) {
            // A size unlike the one registered in the native-size test, so that test can tell
            // whether the spawner replaced it.
            o.addComponent<pf::RectTransform>().sizeDelta = {40, 40};
            o.addComponent<pf::Image>();
        };
    }
    // Runs before the base class is destroyed, so PP is released while the harness that owns the
    // world is still there.
    ~FlightFixture() { game::PP::unbind(); }

    std::vector<pf::Object*> pictures() const { return fruitParent->children(); }
    // Runs one frame after reporting, so the first picture may already be moving on return; a test
    // that needs the state before that calls the hub directly.
    void complete(Chip_Color c, int n) {
        hub->ChipStackComplete(c, n, tiles[0]);
        world.runFrames(1);
    }
};

game::Single_Level_Data Level(std::vector<std::vector<Chip_Color>> jars, bool useAll = false) {
    game::Single_Level_Data d;
    d.Use_All_Chips = useAll;
    for (auto& j : jars) {
        d.Jar.push_back(game::Jar{j});
        d.Chip_Score.push_back(20);
    }
    return d;
}

TEST(RewardFlight, OneBatchFliesPerCountingJarEntry) {
    const auto R = Chip_Color::Red, B = Chip_Color::Blue, G = Chip_Color::Green, Y = Chip_Color::Yellow;
    struct Case {
        const char* name;
        game::Single_Level_Data level;
        int amount;
        size_t pictures;
    };
    // Each counting entry sends the whole amount. Two jars that list Red make 2 x 10 pictures; {B,
    // G} and {Y} make 3 x 10 when every colour counts, and an empty list counts as one entry.
    const Case cases[] = {
        {"one jar takes red", Level({{R, B}}), 10, 10},
        {"two jars take red", Level({{R}, {B, R}}), 10, 20},
        {"no jar takes red", Level({{B}, {G}}), 10, 0},
        {"every colour counts", Level({{B, G}, {Y}}, true), 10, 30},
        {"every colour counts, a jar lists none", Level({{B, G}, {}}, true), 10, 30},
        {"an empty run", Level({{R}}), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightFixture f(c.level);
        f.complete(R, c.amount);
        EXPECT_EQ(f.pictures().size(), c.pictures);
        for (auto* p : f.pictures()) EXPECT_EQ(p->getComponent<pf::Image>()->sprite, "fruit_0");
        // Long enough for the largest case: even 30 pictures in a single stream would need 29 x
        // 0.05 + 0.5 = 1.95 s.
        f.world.runFor(3);
        EXPECT_EQ(f.soundTimes("ImageMoving").size(), c.pictures);
        EXPECT_TRUE(f.pictures().empty()) << "every picture is gone on arrival";
    }
}

TEST(RewardFlight, PicturesLeaveTheTileAsAStreamAndTheGoalSettlesAfterTheLast) {
    FlightFixture f(Level({{Chip_Color::Red, Chip_Color::Blue}}));
    EXPECT_FALSE(f.pulse->isPlaying());
    EXPECT_FALSE(f.sparkles->activeSelf());
    const glm::vec2 tileOnScreen =
        glm::vec2(f.camera->worldToScreenPoint(f.tiles[0]->transform().position()));

    // Called without a frame in between, so the pictures are seen while they all still wait,
    // hidden, over the tile.
    f.hub->ChipStackComplete(Chip_Color::Red, 10, f.tiles[0]);
    auto pics = f.pictures();
    ASSERT_EQ(pics.size(), 10u);
    for (auto* p : pics) {
        EXPECT_FALSE(p->activeSelf()) << "hidden until it starts moving";
        auto [lo, hi] = p->getComponent<pf::RectTransform>()->screenBounds();
        EXPECT_NEAR(glm::length((lo + hi) * 0.5f - tileOnScreen), 0.0f, 1.0f);
    }
    f.world.runFrames(1);
    EXPECT_TRUE(pics[0]->activeSelf());
    // The tenth picture is due after 9 x 0.05 = 0.45 s, so it must still be hidden after one
    // frame.
    EXPECT_FALSE(pics[9]->activeSelf());
    EXPECT_TRUE(f.sparkles->activeSelf());
    EXPECT_TRUE(f.pulse->isPlaying());

    f.world.runFor(0.3);
    // Read before the 0.5 s flight ends. Pictures are destroyed on arrival, so these pointers must
    // not be used after the next run.
    const glm::vec3 scale = pics[0]->transform().localScale();
    EXPECT_LT(scale.x, 1.0f);
    EXPECT_GT(scale.x, 0.5f);

    // The last picture lands at about 0.45 + 0.5 = 0.95 s, so by now the goal has had time to
    // settle.
    f.world.runFor(1.5);
    auto starts = f.soundTimes("ImageMoving");
    ASSERT_EQ(starts.size(), 10u);
    // Starts fall on frames, so the gaps can differ a little from the delay.
    for (size_t k = 1; k < starts.size(); ++k) EXPECT_NEAR(starts[k] - starts[k - 1], kDelay, 0.02);
    EXPECT_TRUE(f.pictures().empty());
    EXPECT_FALSE(f.sparkles->activeSelf());
    EXPECT_FALSE(f.pulse->isPlaying());
    // The pulse may be stopped mid-swing, so the goal's scale has to be put back to exactly 1.
    EXPECT_EQ(f.target->transform().localScale(), glm::vec3(1));
    EXPECT_TRUE(f.spawner->instantiatedObjects.empty());
}

TEST(RewardFlight, EveryColourLevelsShowPicturesAtTheirNativeSize) {
    FlightFixture f(Level({{Chip_Color::Blue}}, true));
    // Registered before the stack is reported, because the size is expected on the pictures at
    // once, with no frame run.
    f.world.service<pf::UiSystem>().setPictureSize("fruit_2", {77, 66});
    f.hub->ChipStackComplete(Chip_Color::White, 2, f.tiles[1]);
    ASSERT_EQ(f.pictures().size(), 2u);
    for (auto* p : f.pictures()) {
        EXPECT_EQ(p->getComponent<pf::Image>()->sprite, "fruit_2");
        EXPECT_EQ(p->getComponent<pf::RectTransform>()->sizeDelta, glm::vec2(77, 66));
    }
}

// ---------------------------------------------------------------------------------------------
// Coin panel

TEST(CoinPanel, ShowsTheStoredBalanceWheneverAskedAndHidesOnRequest) {
    testing_support::Harness h;
    PP::bind(*h.store);
    PP::PlayerCash(120);
    game::Coin_Manager* coins = nullptr;
    pf::Object* panel = nullptr;
    {
        pf::World::BuildScope scope(h.world);
        auto& root = h.world.createObject("Coins");
        panel = &root.createChild("Panel_CoinArea");
        // Hidden at first, so finding it active after one frame shows that starting the component
        // opens it.
        panel->setActive(false);
        coins = &root.addComponent<game::Coin_Manager>();
        coins->Panel_CoinArea = panel->ref();
        coins->Text_Coins = &panel->createChild("Text_Coins").addComponent<pf::Text>();
        coins->Particle_Coins = &root.createChild("Particle_Coins").addComponent<pf::ParticleBurst>();
    }
    h.frames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(coins->Text_Coins->text, "120");
    PP::PlayerCash(95);  // spent elsewhere
    // Writing the balance does not refresh the text by itself; whoever changes it has to ask for
    // the update.
    coins->Update_Coins();
    EXPECT_EQ(coins->Text_Coins->text, "95");
    PP::PlayerCash(40);
    // Hiding refreshes the text as well, so it reads 40 although the panel is no longer visible.
    coins->Show_CoinPanel(false);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(coins->Text_Coins->text, "40");
    coins->Play_Coins_PS();
    EXPECT_GE(coins->Particle_Coins->playCount(), 1);
    EXPECT_EQ(game::Coin_Manager::instance.get(), coins);
    // Done before the harness goes out of scope, so PP does not keep a store that no longer
    // exists.
    PP::unbind();
}

}  // namespace
