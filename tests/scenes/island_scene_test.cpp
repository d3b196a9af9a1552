#include "scenes/Island_Scene.h"

#include <gtest/gtest.h>

#include <limits>

#include <memory>

#include "core/PP.h"
#include "meta/Bullet_Pooler.h"
#include "meta/ButtonHold.h"
#include "meta/Island_Content.h"
#include "meta/Island_Manager.h"
#include "meta/Panel_Manager.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/SceneLoad.h"
#include "shell/Scene_Index.h"
#include "tests/support/Harness.h"

namespace {

std::shared_ptr<const game::Island_Content> Shipped() {
    static auto content =
        std::make_shared<const game::Island_Content>(game::Island_Content::Load(pf::Content::standard()));
    return content;
}

// The island screen of the shipped content on its own, after its set-up.
struct Island_Scene {
    explicit Island_Scene(int balls, int level = 0, int tutorialPlayed = 1) {
        game::PP::bind(*h.store);
        game::PP::PlayerBalls(balls);
        game::PP::CurrentLevel(level);
        game::PP::TreeTurialPlayed(tutorialPlayed);
        h.world.setScenes(
            {{"Splash", [](pf::World&) {}},
             {"Islands", [this](pf::World& w) { objects = game::buildIslandScene(w, Shipped()); }},
             {"Board", [](pf::World& w) { w.createObject("Board_Scene"); }}});
        h.world.loadSceneNow(game::Scene_Index::Islands);
        h.run(0.5);
    }
    ~Island_Scene() { game::PP::unbind(); }
    testing_support::Harness h;
    game::Island_Scene_Objects objects;
};

TEST(IslandScene, EveryIslandOfTheContentStandsInTheRowWithItsHouses) {
    Island_Scene s(0);
    auto& m = *s.objects.manager;
    const auto& content = *Shipped();
    ASSERT_EQ(m.Island_Count(), int(content.Islands.size()));
    ASSERT_EQ(m.Islands_BGs.size(), content.Islands.size());
    for (int n = 0; n < m.Island_Count(); ++n) {
        EXPECT_EQ(m.Island_At(n)->Island_Number, n);
        EXPECT_EQ(m.Island_At(n)->House_Count(), int(content.Islands[size_t(n)].Houses_Price.size()));
    }
    EXPECT_EQ(s.objects.pool->bullets.size(), 100u);
}

TEST(IslandScene, WithoutBallsTheHomeFacePlaysTheNextLevel) {
    Island_Scene s(0, 4);
    EXPECT_FALSE(game::Panel_Manager::instance->Panel_Filler->activeSelf());
    auto* cam = pf::Camera::main(s.h.world);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().name, "Camera_HomeScreen");
    ASSERT_TRUE(s.objects.play->isActiveAndEnabled());
    EXPECT_EQ(s.objects.play->gameObject().find("Caption")->getComponent<pf::Text>()->text, "Level 5");
    EXPECT_EQ(s.objects.playLoad->SceneNumber, game::Scene_Index::Board);
    s.objects.play->click();
    s.h.frames(2);
    EXPECT_EQ(s.h.world.activeSceneIndex(), game::Scene_Index::Board);
}

TEST(IslandScene, ThePlayCaptionOfTheLastLevelDoesNotWrap) {
    Island_Scene s(0, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s.objects.play->gameObject().find("Caption")->getComponent<pf::Text>()->text, "Level 2147483647");
}

TEST(IslandScene, WithBallsTheBuildFaceThrowsCubesFromTheButtonToTheHouse) {
    Island_Scene s(30);
    EXPECT_TRUE(game::Panel_Manager::instance->Panel_Filler->activeSelf());
    EXPECT_EQ(pf::Camera::main(s.h.world)->gameObject().name, "Camera_Build");
    EXPECT_EQ(game::ButtonHold::Instance.get(), s.objects.hold);
    // The cubes start on screen at the button, in front of the camera.
    auto* cam = pf::Camera::main(s.h.world);
    const glm::vec3 from = s.objects.hold->Throw_Origin();
    const glm::vec3 onScreen = cam->worldToScreenPoint(from);
    EXPECT_GT(onScreen.z, 0);
    EXPECT_GT(onScreen.y, cam->pixelSize().y * 0.7f);
    game::Island_Manager::Instance->Increase_Filler();
    EXPECT_EQ(game::PP::PlayerBalls(), 29);
    EXPECT_EQ(game::Island_Manager::Instance->Text_remainingBalls->text, "29");
}

}  // namespace

namespace {

TEST(IslandScene, TheScreenAsksForTheFirstCollapsibleBanner) {
    Island_Scene s(0);
    int asked = 0;
    for (const auto& l : s.h.world.log().lines()) asked += l.text.rfind("CollapsibleBanner_1", 0) == 0;
    EXPECT_GE(asked, 1);
}

}  // namespace
