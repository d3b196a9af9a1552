/*
 * Builds the exit dialog in a world with two scenes and works it through key taps and button
 * clicks. Opening grows the panel from scale 0 to 0.8 in about a second, while declining hides it
 * at once and lets a short shrink run on. The tests therefore run the world for chosen fractions
 * of a second, to land during or after one of these motions. Others change or reload scenes to
 * check that a single dialog stays in service, and the last one follows the ad manager's banner
 * flags.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "services/MediationManager.h"
#include "shell/ExitGame.h"
#include "shell/Splash_Scene.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

// One scene that holds the exit dialog, and a second plain one to change to.
class ExitDialog : public ::testing::Test {
protected:
    // The frame after loading lets the dialog register itself. A failed assertion here keeps the
    // test body from running, so the helpers below can dereference the instance.
    void SetUp() override {
        h.world.setScenes({
            {"WithDialog",
             [](pf::World& w) {
                 game::buildExitDialog(w);
                 w.createObject("DialogScene");
             }},
            {"Other", [](pf::World& w) { w.createObject("OtherScene"); }},
        });
        h.world.loadSceneNow(0);
        h.frames(1);
        ASSERT_TRUE(game::ExitGame::instance);
    }
    // Looked up afresh at each call, so it names the registered dialog even after a scene change.
    game::ExitGame& dialog() { return *game::ExitGame::instance; }
    pf::Object& panel() { return *dialog().Panel_Exit; }
    float scale() { return panel().transform().localScale().x; }
    void back() {
        h.world.service<pf::Input>().tapKey(pf::Key::Back);
        // The tap takes effect when the next frame reads the input.
        h.frames(1);
    }
    void no() {
        dialog().NoButton->click();
        h.frames(1);
    }
    Harness h;
};

TEST_F(ExitDialog, StartsClosedAtScaleZero) {
    EXPECT_FALSE(dialog().IsPanelOpen);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(scale(), 0.0f);
}

TEST_F(ExitDialog, BackKeyGrowsTheDialogToRestAtPointEight) {
    back();
    EXPECT_TRUE(dialog().IsPanelOpen);
    EXPECT_TRUE(panel().activeSelf());
    h.run(0.5);
    EXPECT_GT(scale(), 0.0f);
    EXPECT_LT(scale(), 0.8f);
    // Brings the total to 1.05 s, just past the end of the growth. The further second shows that
    // the scale then stays put.
    h.run(0.55);
    EXPECT_FLOAT_EQ(scale(), 0.8f);
    h.run(1.0);
    EXPECT_FLOAT_EQ(scale(), 0.8f);
}

TEST_F(ExitDialog, NoClosesAtOnceAndTheNextOpeningGrowsFromNothing) {
    back();
    h.run(1.1);
    no();
    EXPECT_FALSE(dialog().IsPanelOpen);
    EXPECT_FALSE(panel().activeSelf()) << "the dialog disappears at once";
    // Enough for the shrink to finish, which leaves the hidden panel at 0 for the next opening.
    h.run(0.25);
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_FALSE(panel().activeSelf());

    back();
    EXPECT_TRUE(panel().activeSelf());
    // One frame after opening the scale is still tiny, so the growth began at 0 and not at the old
    // 0.8.
    EXPECT_LT(scale(), 0.1f);
    h.run(1.05);
    EXPECT_FLOAT_EQ(scale(), 0.8f);
}

// The dimmed backdrop behind the dialog must never outstay it (it would swallow every press
// on the board) nor go missing while it is open, in whichever scene.
TEST_F(ExitDialog, BackdropShowsExactlyWhileTheDialogIsOpen) {
    pf::Object* backdrop = dialog().gameObject().find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_FALSE(backdrop->activeSelf());
    back();
    EXPECT_TRUE(backdrop->activeSelf());
    no();
    EXPECT_FALSE(backdrop->activeSelf());
    back();
    no();
    back();  // reopened during the closing shrink
    h.run(0.3);
    EXPECT_TRUE(backdrop->activeSelf());
    no();
    // The scene changes while the shrink may still be running, so its end has to work across the
    // change.
    h.world.loadScene(1);
    h.frames(2);
    EXPECT_FALSE(backdrop->activeSelf());
    back();
    EXPECT_TRUE(backdrop->activeSelf());
}

TEST_F(ExitDialog, SecondBackPressWhileOpenIsIgnored) {
    back();
    h.run(0.5);
    back();
    EXPECT_TRUE(dialog().IsPanelOpen);
    // A restarted growth would still be short of 0.8 one second after the first press.
    h.run(0.5);
    EXPECT_FLOAT_EQ(scale(), 0.8f);
}

TEST_F(ExitDialog, BackPressDuringTheClosingShrinkLeavesTheDialogOpen) {
    back();
    h.run(1.1);
    no();
    // Short enough that the shrink is still under way when the key comes. The 0.5 s that follows
    // outlasts it, so a shrink that was not cancelled would have hidden the panel by then.
    h.run(0.05);
    back();
    h.run(0.5);
    EXPECT_TRUE(dialog().IsPanelOpen);
    EXPECT_TRUE(panel().activeSelf()) << "the old shrink must not hide the dialog just opened";
    h.run(1.0);
    EXPECT_FLOAT_EQ(scale(), 0.8f);
    no();
    EXPECT_FALSE(panel().activeSelf());
}

TEST_F(ExitDialog, NoDuringTheGrowthLeavesItAtZeroForTheNextOpening) {
    back();
    h.run(0.3);
    no();
    // A growth that was not stopped would have reached 0.8 within this second.
    h.run(1.0);
    EXPECT_EQ(scale(), 0.0f) << "the growth must not carry on after the close";
    back();
    EXPECT_LT(scale(), 0.1f);
}

TEST_F(ExitDialog, YesQuits) {
    back();
    EXPECT_FALSE(h.world.quitRequested());
    dialog().YesButton->click();
    // The request is visible right after the click, with no frame in between.
    EXPECT_TRUE(h.world.quitRequested());
}

TEST_F(ExitDialog, OneDialogServesEveryScene) {
    // The dialog was built by scene 0, so it has to outlive that scene to answer here.
    h.world.loadScene(1);
    h.frames(2);
    ASSERT_NE(h.world.find("OtherScene"), nullptr);
    ASSERT_TRUE(game::ExitGame::instance);
    back();
    EXPECT_TRUE(panel().activeSelf());
}

TEST_F(ExitDialog, ReloadingItsSceneKeepsOneDialog) {
    auto* first = game::ExitGame::instance.get();
    // Runs the scene's builder again, which makes a second dialog. The one already registered must
    // win, hence the comparison of addresses.
    h.world.loadScene(0);
    h.frames(2);
    ASSERT_NE(h.world.find("DialogScene"), nullptr);
    EXPECT_EQ(game::ExitGame::instance.get(), first);
    EXPECT_EQ(h.world.findObjectsOfType<game::ExitGame>(true).size(), 1u);

    back();
    // Counts open panels across all root objects, since a leftover copy answering the same key
    // would make it 2.
    int open = 0;
    for (auto* r : h.world.roots())
        if (auto* p = r->find("Panel_Exit"); p && p->activeSelf()) ++open;
    EXPECT_EQ(open, 1);
}

// Which collapsible slots the ad manager counts as shown: only the dialog's slot while it is
// open, the level screen's after it is declined, on whichever screen.
TEST_F(ExitDialog, BannersFollowTheDialog) {
    auto& ads = h.world.createObject("MediationManager").addComponent<game::MediationManager>();
    h.frames(1);
    auto marks = [&] {
        return std::vector<bool>{ads.isCollapsibleShow_1, ads.isCollapsibleShow_2, ads.isCollapsibleShow_3};
    };
    // Before the dialog is used, the first slot is the one marked as shown.
    ASSERT_EQ(marks(), (std::vector<bool>{true, false, false}));
    using M = std::vector<bool>;
    // Scene 0 reloads the dialog's own scene and scene 1 is the plain one. The ad manager is used
    // through the same reference in both, so it has to survive these loads.
    for (int scene : {0, 1}) {
        h.world.loadScene(scene);
        h.frames(2);
        back();
        EXPECT_EQ(marks(), (M{false, true, false})) << "open, scene " << scene;
        // Lets the growth finish, so that the decline starts from a dialog at rest.
        h.run(1.1);
        no();
        EXPECT_EQ(marks(), (M{false, false, true})) << "declined, scene " << scene;
        back();
        EXPECT_EQ(marks(), (M{false, true, false})) << "reopened, scene " << scene;
        h.run(1.1);
        no();
        EXPECT_EQ(marks(), (M{false, false, true}));
    }
}

}  // namespace
