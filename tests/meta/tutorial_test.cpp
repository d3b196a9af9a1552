/*
 * Walks the home screen tutorial through its whole course: armed after a passed level, raised two
 * seconds after house 0 of island 0 is finished, then the tree timing, notifier and harvest prompt
 * steps, and ended by the harvest. The fixture builds the pop-ups by hand and puts the real
 * tutorial manager in place of the recording one. The store decides how it starts, through the
 * current level and the played flag, so both are written before the manager exists. Each pop-up
 * needs about half a second to grow before its button is pressed, which explains the repeated 0.55
 * s runs.
 */
#include <gtest/gtest.h>

#include "tests/meta/TreeFixture.h"

using meta_testing::Tree_Screen;
using Steps = game::HomeScreen_Tutorial_Manager::Steps;

namespace {

// The island screen with the real tutorial in place of the recording one. `level` and
// `played` are in the store when it starts; `houseDone` finishes house 0 of island 0 first (a
// visit after the game was closed mid-tutorial).
struct Tutorial_Screen : Tree_Screen {
    // Three balls finish a house here, which is why the tests build house 0 with steps(3).
    static Setup One_Island() {
        Setup s;
        s.prices = {{3, 3, 3}};
        return s;
    }
    Tutorial_Screen(int32_t level, int32_t played, bool houseDone = false, const Setup& setup = One_Island())
        : Tree_Screen(setup) {
        game::PP::CurrentLevel(level);
        game::PP::TreeTurialPlayed(played);
        // The house is finished before the manager is created, so no completion reaches it and it
        // has to find the house done by itself.
        if (houseDone) finish(0, 1);
        auto& w = h.world;
        {
            pf::World::BuildScope scope(w);
            auto& o = w.createObject("HomeScreen_Tutorial_Manager");
            t = &o.addComponent<game::HomeScreen_Tutorial_Manager>();
            auto& home = w.createObject("Panel_Home");
            homeButtons.push_back(&home.createChild("Button_PlayLevel").addComponent<pf::Button>());
            // A button under an inactive parent: disabling the home buttons has to reach those
            // that aren't showing too.
            auto& hidden = home.createChild("Hidden");
            homeButtons.push_back(&hidden.createChild("Button_Settings").addComponent<pf::Button>());
            hidden.setActive(false);
            t->Panel_Home = home.ref();
            auto& panel = w.createObject("Panel_Tutorial");
            t->Panel_Tutorial = panel.ref();
            // Builds one pop-up and fills in the two references passed to it. The image starts at
            // scale 0 because the tutorial grows it, and the holder starts inactive until its
            // turn. The holder is returned so that a confirm button can be hung under it.
            auto step = [&](const char* name, pf::Ref<pf::Object>& holder, pf::Ref<pf::Object>& image) {
                auto& s = panel.createChild(name);
                holder = s.ref();
                auto& img = s.createChild(std::string(name) + "_Image");
                img.transform().setLocalScale(glm::vec3(0));
                image = img.ref();
                s.setActive(false);
                return &s;
            };
            auto* timing = step("Tree_Timing", t->Tree_Timing, t->Tree_Timing_Image);
            auto& ok1 = timing->createChild("Button_Tree_Timing_Ok");
            t->Button_Tree_Timing_Ok = &ok1.addComponent<pf::Button>();
            // Unlike the notifier's confirm, this one starts hidden and appears only when its
            // pop-up has grown.
            ok1.setActive(false);
            auto* notifier = step("Harvest_Notifier", t->Harvest_Notifier, t->Harvest_Notifier_Image);
            t->Button_Harvest_Notifier_Ok =
                &notifier->createChild("Button_Harvest_Notifier_Ok").addComponent<pf::Button>();
            step("Harvest_Button", t->Harvest_Button, t->Harvest_Button_Image);
            panel.setActive(false);
            t->Canvas_Tree = &w.createObject("Canvas_Tree").addComponent<pf::Canvas>();
            t->Fruit_Tree = &tree(0, 0);
        }
        recordingTutorialObject().setActive(false);
        h.frames(1);
    }
    pf::Object& recordingTutorialObject() { return tutorial->gameObject(); }
    bool homeEnabled() {
        for (auto* b : homeButtons)
            if (!b->interactable) return false;
        return true;
    }
    // Not the opposite of homeEnabled(): with some buttons on and some off, both return false, so
    // a half-finished switch fails either check.
    bool homeDisabled() {
        for (auto* b : homeButtons)
            if (b->interactable) return false;
        return true;
    }
    bool shown(const pf::Ref<pf::Object>& o) { return o && o->activeInHierarchy(); }
    // Presses a button only if the player could see it; a hidden one fails the check and is left
    // unpressed.
    void click(pf::Ref<pf::Button>& b) {
        ASSERT_TRUE(b->gameObject().activeInHierarchy()) << b->gameObject().name << " is not showing";
        b->click();
    }

    game::HomeScreen_Tutorial_Manager* t = nullptr;
    std::vector<pf::Button*> homeButtons;
};

TEST(HomeTutorial, NotNeededBeforeAPassedLevelOrOnceItWasPlayed) {
    for (int32_t level : {0, 3}) {
        // Two separate reasons not to arm: no level passed yet, or a level passed with the
        // tutorial already played.
        Tutorial_Screen s(level, level == 0 ? 0 : 1);
        EXPECT_TRUE(s.homeEnabled()) << "level " << level;
        EXPECT_NE(s.t->Step(), Steps::Armed);
    }
    Tutorial_Screen s(3, 1);
    s.steps(3);  // finishes house 0 of island 0
    ASSERT_TRUE(s.house(0, 0).HouseCompleted);
    s.h.run(4);
    EXPECT_FALSE(s.shown(s.t->Panel_Tutorial));
    EXPECT_EQ(s.t->Step(), Steps::Done);
}

TEST(HomeTutorial, BeforeAPassedLevelAFinishedHouseRaisesNothing) {
    Tutorial_Screen s(0, 0);
    s.steps(3);
    ASSERT_TRUE(s.house(0, 0).HouseCompleted);
    s.h.run(4);
    EXPECT_FALSE(s.shown(s.t->Panel_Tutorial));
    // Not_Needed differs from the Done expected after an already played tutorial, though neither
    // shows a panel.
    EXPECT_EQ(s.t->Step(), Steps::Not_Needed);
    EXPECT_TRUE(s.homeEnabled());
}

TEST(HomeTutorial, TheTutorialHarvestPaysTheTutorialTreeWhateverIslandIsInViewAndTheHarvestTime) {
    Tutorial_Screen::Setup two;
    // Island 0 has a second house, so three steps finish house 0 without opening island 1 and
    // sliding the row away.
    two.prices = {{3, 3}, {2}};
    for (int32_t minutes : {60, 600, 100000})
        for (int32_t inView : {0, 1}) {
            SCOPED_TRACE(std::to_string(minutes) + " minutes, island " + std::to_string(inView) + " in view");
            Tutorial_Screen s(1, 0, false, two);
            // Harvest times from an hour to many days must make no difference, as the tutorial
            // ripens its tree itself.
            game::PP::DefaultTreeHarvestTimeInMinutes(minutes);
            // The arrows are off while the tutorial is armed, and a press is ignored.
            EXPECT_FALSE(s.manager->Button_Forward->activeSelf());
            s.manager->MoveIsland_Forward();
            EXPECT_EQ(s.manager->Island_Infront, 0);
            s.steps(3);
            s.h.run(2.1);
            ASSERT_EQ(s.t->Step(), Steps::Tree_Timing);
            EXPECT_FALSE(s.manager->Button_Forward->activeSelf());
            s.h.run(0.55);
            s.click(s.t->Button_Tree_Timing_Ok);
            s.h.run(0.55);
            s.click(s.t->Button_Harvest_Notifier_Ok);
            s.h.run(0.55);
            ASSERT_EQ(s.t->Step(), Steps::Harvest_Prompt);
            // Another island brought into view some other way (a notifier's jump).
            if (inView != 0) s.manager->Jump_To_Island(inView);
            // Read just before the harvest, so the gain of 5 below can only come from what
            // follows.
            const int32_t cash = game::PP::PlayerCash();
            s.t->Harvest_Tutorial_Tree();
            // The harvest brings the tutorial tree's island back into view, even when the jump had
            // moved to island 1.
            EXPECT_EQ(s.manager->Island_Infront, 0);
            EXPECT_EQ(s.t->Step(), Steps::Done);
            EXPECT_EQ(game::PP::TreeTurialPlayed(), 1);
            // Time for the harvest to pay out before the cash is compared.
            s.h.run(6);
            EXPECT_EQ(game::PP::PlayerCash(), cash + 5) << "one coin per apple of the tutorial tree";
            EXPECT_FALSE(s.tree(0, 0).IsReadyForHarvest);
            EXPECT_TRUE(s.manager->Button_Forward->activeSelf()) << "browsing is back";
        }
}

TEST(HomeTutorial, StepsFollowEachOtherAndTheHarvestEndsItForGood) {
    Tutorial_Screen s(1, 0);
    EXPECT_EQ(s.t->Step(), Steps::Armed);
    EXPECT_TRUE(s.homeDisabled()) << "inactive buttons too";

    s.steps(3);
    // Together with the 0.2 s below this brackets the two-second wait: nothing at 1.9 s, the first
    // step by 2.1 s.
    s.h.run(1.9);
    EXPECT_FALSE(s.shown(s.t->Panel_Tutorial)) << "two seconds after the house";
    s.h.run(0.2);
    EXPECT_EQ(s.t->Step(), Steps::Tree_Timing);
    EXPECT_TRUE(s.shown(s.t->Tree_Timing));
    EXPECT_FALSE(s.shown(s.t->Harvest_Notifier));
    // The tree canvas is raised for this step only; confirming it puts the order back to 0.
    EXPECT_EQ(s.t->Canvas_Tree->sortingOrder, 1);
    EXPECT_FALSE(s.t->Button_Tree_Timing_Ok->gameObject().activeSelf()) << "not before the pop-up has grown";
    s.h.run(0.55);
    EXPECT_FLOAT_EQ(s.t->Tree_Timing_Image->transform().localScale().x, 0.35f);
    // The notifier's confirm does nothing out of turn.
    s.t->Button_Harvest_Notifier_Ok->click();
    EXPECT_EQ(s.t->Step(), Steps::Tree_Timing);

    // Cleared so that the single ButtonPressed counted below belongs to this confirm, not to the
    // out-of-turn press.
    s.recording().clear();
    s.click(s.t->Button_Tree_Timing_Ok);
    EXPECT_EQ(s.t->Canvas_Tree->sortingOrder, 0);
    s.h.run(0.55);
    EXPECT_EQ(s.sounds("ButtonPressed"), 1);
    EXPECT_EQ(s.t->Step(), Steps::Notifier);
    EXPECT_FALSE(s.shown(s.t->Tree_Timing));
    EXPECT_TRUE(s.shown(s.t->Harvest_Notifier));
    EXPECT_FALSE(s.shown(s.t->Harvest_Button));
    EXPECT_FALSE(s.tree(0, 0).IsReadyForHarvest);

    s.click(s.t->Button_Harvest_Notifier_Ok);
    s.h.run(0.55);
    EXPECT_EQ(s.t->Step(), Steps::Harvest_Prompt);
    EXPECT_FALSE(s.shown(s.t->Harvest_Notifier));
    EXPECT_TRUE(s.shown(s.t->Harvest_Button));
    // The tree ripens some time after the prompt appears, not on the notifier's confirm itself.
    s.h.run(0.5);
    EXPECT_TRUE(s.tree(0, 0).IsReadyForHarvest) << "the tutorial tree is made ripe";
    EXPECT_TRUE(s.homeDisabled());

    // The harvest and the report to the tutorial are separate calls, so the test makes both.
    s.manager->Harvest();
    s.t->Clicked_OnHarvestButton();
    EXPECT_EQ(s.t->Step(), Steps::Done);
    EXPECT_EQ(game::PP::TreeTurialPlayed(), 1);
    EXPECT_TRUE(s.homeEnabled());
    EXPECT_FALSE(s.shown(s.t->Panel_Tutorial));
}

TEST(HomeTutorial, AGameClosedMidTutorialStartsItOverOnTheNextVisit) {
    // House 0 was finished on an earlier visit; the tutorial's harvest never came.
    Tutorial_Screen s(1, 0, true);
    EXPECT_TRUE(s.homeDisabled());
    // A resumed tutorial first waits for its own check, then the usual two seconds; the last 0.1 s
    // is margin.
    s.h.run(game::HomeScreen_Tutorial_Manager::Resume_Check_Delay + 2.1);
    EXPECT_EQ(s.t->Step(), Steps::Tree_Timing);
    EXPECT_TRUE(s.shown(s.t->Tree_Timing));
    s.h.run(0.55);
    s.click(s.t->Button_Tree_Timing_Ok);
    s.h.run(0.55);
    s.click(s.t->Button_Harvest_Notifier_Ok);
    s.h.run(1.1);
    EXPECT_TRUE(s.tree(0, 0).IsReadyForHarvest);
    // The report alone ends the tutorial and frees the home buttons, even without a call to
    // Harvest().
    s.t->Clicked_OnHarvestButton();
    EXPECT_TRUE(s.homeEnabled());
}

}  // namespace
