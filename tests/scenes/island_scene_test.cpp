/*
 * Builds the island screen in a test world and checks what a player meets there: the row of
 * islands, the play and build faces, the harvest tutorial and the notifier list. Each test makes
 * one Island_Scene, whose constructor writes the saved values and then loads the scene; the test
 * goes on to read the built objects, call the managers or move time on through the harness. The
 * tutorial test feeds in touches at positions worked out from the widgets' screen bounds, so
 * layout is tested along with logic. Saved progress goes through PP's binding, which the fixture
 * holds for its lifetime.
 */
#include "scenes/Island_Scene.h"

#include <gtest/gtest.h>

#include <limits>

#include <memory>

#include "board/Item.h"
#include "core/PP.h"
#include "kit/Spotlight.h"
#include "meta/Fruit_Tree.h"
#include "meta/HomeScreen_Tutorial_Manager.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "meta/Bullet_Pooler.h"
#include "meta/ButtonHold.h"
#include "meta/Island_Content.h"
#include "meta/Island_Manager.h"
#include "meta/Panel_Manager.h"
#include "platform/audio/Audio.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/SceneLoad.h"
#include "shell/Scene_Index.h"
#include "tests/support/Harness.h"

namespace {

// The function-local static loads the content on the first call, and later calls share that copy.
// The const element type keeps one test from changing what the next one sees.
std::shared_ptr<const game::Island_Content> Shipped() {
    static auto content =
        std::make_shared<const game::Island_Content>(game::Island_Content::Load(pf::Content::standard()));
    return content;
}

// The island screen of the shipped content on its own, after its set-up.
struct Island_Scene {
    // The store is bound before the saved values are written, and they are written before the
    // scene is loaded, so the screen is built from the given state. level is an index from 0;
    // tutorialPlayed 0 lets the harvest tutorial run.
    explicit Island_Scene(int balls, int level = 0, int tutorialPlayed = 1) {
        game::PP::bind(*h.store);
        game::PP::PlayerBalls(balls);
        game::PP::CurrentLevel(level);
        game::PP::TreeTurialPlayed(tutorialPlayed);
        // List positions have to agree with Scene_Index, by which scenes are loaded. Splash does
        // nothing and Board makes one bare object, enough to see that the switch happened. The
        // Islands entry captures this to fill objects, so the fixture must not be copied or moved.
        h.world.setScenes(
            {{"Splash", [](pf::World&) {}},
             {"Islands", [this](pf::World& w) { objects = game::buildIslandScene(w, Shipped()); }},
             {"Board", [](pf::World& w) { w.createObject("Board_Scene"); }}});
        h.world.loadSceneNow(game::Scene_Index::Islands);
        h.run(0.5);
    }
    // The destructor's body runs before the members are destroyed, so PP lets go of the store
    // while the harness still exists.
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
    // The stored level is an index and the caption counts from 1, so index 4 reads "Level 5".
    EXPECT_EQ(s.objects.play->gameObject().find("Caption")->getComponent<pf::Text>()->text, "Level 5");
    EXPECT_EQ(s.objects.playLoad->SceneNumber, game::Scene_Index::Board);
    s.objects.play->click();
    s.h.frames(2);
    EXPECT_EQ(s.h.world.activeSceneIndex(), game::Scene_Index::Board);
}

TEST(IslandScene, ThePlayCaptionOfTheLastLevelDoesNotWrap) {
    // Index plus one would overflow a signed 32-bit integer here; the caption has to stay at the
    // maximum instead of turning negative.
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
    // On a view 1000 pixels high, the throw has to start at a y above 700.
    EXPECT_GT(onScreen.y, cam->pixelSize().y * 0.7f);
    // One call spends one ball, 30 to 29, and the stored count and the label must both show it
    // with no frame run in between.
    game::Island_Manager::Instance->Increase_Filler();
    EXPECT_EQ(game::PP::PlayerBalls(), 29);
    EXPECT_EQ(game::Island_Manager::Instance->Text_remainingBalls->text, "29");
}

}  // namespace

namespace {

TEST(IslandScene, TheScreenAsksForTheFirstCollapsibleBanner) {
    Island_Scene s(0);
    int asked = 0;
    // With start position 0, rfind can match only at the front of the line, so this is a prefix
    // test, and each match adds 1.
    for (const auto& l : s.h.world.log().lines()) asked += l.text.rfind("CollapsibleBanner_1", 0) == 0;
    EXPECT_GE(asked, 1);
}

// The centre is the mean of two opposite corners: (10, 20) and (30, 60) give (20, 40). The object
// must carry a RectTransform.
glm::vec2 Centre_Of(pf::Object* o) {
    auto [lo, hi] = o->getComponent<pf::RectTransform>()->screenBounds();
    return (lo + hi) * 0.5f;
}

// The rim counts as lit: with centre (100, 100) and radius 50, the point (130, 140) is exactly 50
// away and passes.
bool Within(const game::kit::Spot& spot, glm::vec2 p) { return glm::length(p - spot.centre) <= spot.radius; }

void Tap(testing_support::Harness& h, glm::vec2 p) {
    // Press and release fall in separate frames, so the scene gets a frame with the touch down
    // before it ends.
    h.world.service<pf::Input>().press(p.x, p.y);
    h.frames(1);
    h.world.service<pf::Input>().release();
    h.frames(1);
}

TEST(IslandScene, TheHarvestTutorialSpotlightsWhatEachStepTalksAboutAndItsHarvestIsTheHarvestButton) {
    Island_Scene s(20, 1, 0);  // a level passed, twenty balls: enough for the first house
    auto* t = s.objects.tutorial;
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(s.objects.manager->Button_Forward->activeSelf()) << "no browsing while it is armed";
    // Each call spends one ball, so twenty calls use up the whole stock and pay for the first
    // house, after which the tutorial's first step is due.
    for (int k = 0; k < 20; ++k) s.objects.manager->Increase_Filler();
    s.h.run(2.7);
    using Steps = game::HomeScreen_Tutorial_Manager::Steps;
    ASSERT_EQ(t->Step(), Steps::Tree_Timing);
    auto* spot = t->Panel_Tutorial->getComponent<game::kit::Spotlight>();
    ASSERT_NE(spot, nullptr);
    auto* cam = pf::Camera::main(s.h.world);
    const glm::vec3 tree = cam->worldToScreenPoint(t->Fruit_Tree->transform().position());
    ASSERT_TRUE(spot->Shown());
    EXPECT_TRUE(Within(*spot->Shown(), glm::vec2(tree))) << "the tree is in the light";
    EXPECT_EQ(t->Canvas_Tree->sortingOrder, 1);
    // Passing true also finds inactive objects. The pointer is kept because the same text is
    // checked again, hidden, once the step is over.
    pf::Object* lifted = s.h.world.find("Text_Tree_Time", true);
    ASSERT_NE(lifted, nullptr);
    EXPECT_TRUE(lifted->activeInHierarchy()) << "its countdown drawn on the tree's layer, above the dimming";
    EXPECT_EQ(lifted->getComponent<pf::Text>()->text, t->Fruit_Tree->Countdown());
    // Every step's Ok lies on its card.
    pf::Object* card = t->Tree_Timing_Image->find("Scaled/Card");
    ASSERT_NE(card, nullptr);
    const auto [lo, hi] = card->getComponent<pf::RectTransform>()->screenBounds();
    const glm::vec2 ok = Centre_Of(&t->Button_Tree_Timing_Ok->gameObject());
    EXPECT_TRUE(ok.x > lo.x && ok.x < hi.x && ok.y > lo.y && ok.y < hi.y);
    Tap(s.h, ok);
    s.h.run(0.6);

    ASSERT_EQ(t->Step(), Steps::Notifier);
    EXPECT_EQ(t->Canvas_Tree->sortingOrder, 0);
    EXPECT_FALSE(lifted->activeInHierarchy());
    pf::Object* fruit = s.h.world.find("Button_Fruit_Small", true);
    ASSERT_TRUE(spot->Shown());
    EXPECT_TRUE(Within(*spot->Shown(), Centre_Of(fruit)));
    EXPECT_TRUE(fruit->getComponent<pf::Button>()->interactable) << "shown as in play";
    Tap(s.h, Centre_Of(fruit));
    EXPECT_FALSE(s.h.world.find("Panel_Notifiers", true)->activeSelf()) << "shown, not pressed";
    Tap(s.h, Centre_Of(&t->Button_Harvest_Notifier_Ok->gameObject()));
    s.h.run(1.2);

    ASSERT_EQ(t->Step(), Steps::Harvest_Prompt);
    EXPECT_FALSE(fruit->getComponent<pf::Button>()->interactable);
    // Only buttons in view are counted, and names with "Notifier" are left out, so a second
    // harvest control on screen would make the count 2.
    int harvestButtons = 0;
    for (auto* b : s.h.world.findObjectsOfType<pf::Button>())
        if (b->gameObject().activeInHierarchy() && b->gameObject().name.find("Harvest") != std::string::npos &&
            b->gameObject().name.find("Notifier") == std::string::npos)
            ++harvestButtons;
    EXPECT_EQ(harvestButtons, 1) << "one harvest control";
    pf::Object* harvest = s.objects.harvestButton;
    ASSERT_TRUE(harvest->activeInHierarchy());
    ASSERT_TRUE(spot->Shown());
    EXPECT_TRUE(Within(*spot->Shown(), Centre_Of(harvest)));
    // Cash is read before the tap because the payout is awaited over the six seconds after it,
    // whereas the step and the saved flag must have changed as soon as the tap's two frames are
    // done.
    const int32_t cash = game::PP::PlayerCash();
    Tap(s.h, Centre_Of(harvest));  // through the spotlight's hole
    EXPECT_EQ(t->Step(), Steps::Done);
    EXPECT_EQ(game::PP::TreeTurialPlayed(), 1);
    s.h.run(6);
    EXPECT_GT(game::PP::PlayerCash(), cash) << "the tutorial tree paid";
    EXPECT_TRUE(s.objects.manager->Button_Forward->activeSelf());
}

}  // namespace

namespace {

// The notifier's Go button answers with the click every other button gives, once, however
// many times the island's trees ripened since the list was built.
TEST(IslandScene, TheNotifiersGoButtonClicksOnce) {
    Island_Scene s(0);
    auto& m = *s.objects.manager;
    ASSERT_GE(m.Island_Count(), 2);
    // The same island is reported twice, so a click handler added on each report would show up as
    // a second sound.
    m.NotifyCompletion(*m.Island_At(1));
    m.NotifyCompletion(*m.Island_At(1));
    ASSERT_GE(m.Island_Notifiers.size(), 2u);
    pf::Object* list = s.h.world.find("Panel_Notifiers", true);
    ASSERT_NE(list, nullptr);
    list->setActive(true);
    auto* item = m.Island_Notifiers[1]->getComponentInChildren<game::Item>(true);
    ASSERT_TRUE(item && item->Button);
    auto* sounds = s.h.world.service<pf::Audio>().recording();
    ASSERT_NE(sounds, nullptr);
    // Sounds from the set-up are dropped, so the exact comparison after the click fails on a
    // missing, repeated or different sound alike.
    sounds->clear();
    item->Button->click();
    EXPECT_EQ(sounds->oneShots(), std::vector<std::string>{"ButtonPressed"});
    EXPECT_EQ(m.Island_Infront, 1);
}

}  // namespace
