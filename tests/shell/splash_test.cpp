/*
 * Checks the timing of the splash: a progress bar and an asynchronous scene load run side by side,
 * and the game scene appears once both are done. The fixture's build method sets up two scenes,
 * starts the splash and watches every frame for the moment activation is allowed; the second
 * scene's builder notes the time of the switch and the banner lines logged by then. Times are in
 * the world's simulated clock, counted from the splash's first frame. Tests that need the ad
 * manager have to create it before calling build.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "services/MediationManager.h"
#include "shell/Scene_Index.h"
#include "shell/Splash_Scene.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

// Also the tolerance of the timing checks, since an event can only be seen on a frame boundary.
constexpr double kFrame = 1.0 / 60.0;

// Seconds since the splash's first frame; -1 means not yet, and both the hook and runUntilSwitched
// test for a negative value.
struct Timing {
    double bannersAt = -1;  // the bar completed and activation was allowed
    double switchedAt = -1;
};

class Splash : public ::testing::Test {
protected:
    // Builds the splash and runs its first frame, in which it starts the load.
    void build(float barSeconds, double loadSeconds) {
        h.world.setScenes({
            {"Splash",
             [this, barSeconds](pf::World& w) {
                 objects = game::buildSplashScene(w, {barSeconds, game::Scene_Index::Islands, false});
                 splash = objects.splash;
             }},
            {"Islands",
             [this](pf::World& w) {
                 w.createObject("IslandScene");
                 // Taken while the new scene is being built, so it holds only lines logged before
                 // the switch; reading the log later could not prove that order.
                 linesAtSwitch = bannerLines();
                 timing.switchedAt = w.clock().realTime() - startedAt;
             }},
        });
        h.world.setAsyncLoadDuration(loadSeconds);
        // Watch right after the tweens of each frame have run (the bar completes there).
        h.world.service<pf::Tweens>();
        h.world.addPhaseHook(pf::Phase::Tween, [this] {
            // Copies the shared pointer while the splash exists, so the load can still be examined
            // after the splash has gone with its scene.
            if (splash) op = splash->Operation;
            if (op && op->allowSceneActivation && timing.bannersAt < 0)
                timing.bannersAt = h.world.clock().realTime() - startedAt;
        });
        h.world.loadSceneNow(game::Scene_Index::Splash);
        // The frame run below moves the clock on by one step before the splash sees it, hence one
        // frame is added to the present time.
        startedAt = h.world.clock().realTime() + kFrame;
        h.frames(1);
    }
    // The limit ends the loop if the switch never comes; switchedAt then stays -1 and the timing
    // check fails instead of the test hanging.
    void runUntilSwitched(double limit = 20) {
        while (h.world.clock().realTime() < limit && timing.switchedAt < 0) h.frames(1);
    }

    // The banner reset's log lines, in the order written.
    std::vector<std::string> bannerLines() {
        std::vector<std::string> out;
        for (auto& l : h.world.log().lines())
            if (l.text == "Collapsible_Banner_1" || l.text == "Destroying big banner view." ||
                l.text == "Requi_1 ")
                out.push_back(l.text);
        return out;
    }
    void withAdManager() {
        h.world.createObject("MediationManager").addComponent<game::MediationManager>();
        h.frames(1);
        // Removes the lines from the manager's own start, which could otherwise pass for a banner
        // reset.
        h.world.log().clear();
    }

    Harness h;
    std::vector<std::string> linesAtSwitch;
    game::Splash_Scene_Objects objects;
    pf::Ref<game::Splash_Screen> splash;
    std::shared_ptr<pf::AsyncLoad> op;
    Timing timing;
    double startedAt = 0;  // real time of the splash's first frame
};

TEST_F(Splash, StartsAHeldBackLoadOfTheGameSceneWithAnEmptyBar) {
    build(3, 1);
    ASSERT_TRUE(op);
    EXPECT_EQ(op->buildIndex, game::Scene_Index::Islands);
    EXPECT_FALSE(op->allowSceneActivation);
    // One frame of a 3 s bar is about 0.006, so the bar counts as empty without having to be
    // exactly 0.
    EXPECT_LT(objects.loadingSlider->value(), 0.05f);
}

struct SplashCase {
    float bar;
    double load;
    double bannersAt;
    double switchedAt;
};

// In each case the switch is due at the larger of the bar time and the load time: 3 and 1 give 3,
// 3 and 5 give 5. The banner time follows the bar alone.
class SplashTiming : public Splash, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashTiming, SwitchesWhenTheBarIsFullAndTheSceneHasLoaded) {
    auto c = GetParam();
    build(c.bar, c.load);
    runUntilSwitched();
    EXPECT_NEAR(timing.bannersAt, c.bannersAt, kFrame);
    EXPECT_NEAR(timing.switchedAt, c.switchedAt, kFrame);
    EXPECT_NE(h.world.find("IslandScene"), nullptr);
    EXPECT_EQ(h.world.find("Splash_Screen"), nullptr) << "the splash ends with its scene";
}

INSTANTIATE_TEST_SUITE_P(BarAndLoad, SplashTiming,
                         ::testing::Values(SplashCase{3, 1, 3, 3},  // fast load waits for the bar
                                           SplashCase{3, 5, 3, 5},  // slow load: bar first, switch on load
                                           SplashCase{3, 3, 3, 3}, SplashCase{0, 0, 0, 0}));

TEST_F(Splash, TheBarShowsElapsedTimeAndTheFillFollowsIt) {
    build(3, 10);
    float last = objects.loadingSlider->value();
    // Six steps of 0.5 s add up to the bar's 3 s, so the last value must be full, while the 10 s
    // load keeps the splash active throughout.
    for (int i = 0; i < 6; ++i) {
        h.run(0.5);
        float v = objects.loadingSlider->value();
        EXPECT_GE(v, last);
        EXPECT_FLOAT_EQ(objects.loadingFill->fillAmount(), v);
        last = v;
    }
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_EQ(h.world.activeSceneIndex(), game::Scene_Index::Splash) << "still loading";
}

TEST_F(Splash, SceneShowsTheTitle) {
    build(3, 1);
    EXPECT_EQ(objects.title->text, "Stack Isles");
    EXPECT_EQ(objects.splash->LoadingSlider.get(), objects.loadingSlider);
}

const std::vector<std::string> kBannerReset{"Collapsible_Banner_1", "Destroying big banner view.",
                                            "Requi_1 "};

TEST_F(Splash, BannerResetWhenTheBarIsFullThenTheSlowSceneSwitches) {
    withAdManager();
    build(3, 5);
    // Looks at 2.9 s and again at 3.1 s, either side of the bar's end at 3 s and well before the
    // load ends at 5 s.
    h.run(2.9);
    EXPECT_TRUE(bannerLines().empty());
    h.run(0.2);
    EXPECT_EQ(bannerLines(), kBannerReset);
    EXPECT_EQ(h.world.activeSceneIndex(), game::Scene_Index::Splash);
    runUntilSwitched();
    EXPECT_EQ(bannerLines(), kBannerReset) << "once only";
    ASSERT_TRUE(game::MediationManager::instance) << "the ad manager survives the switch";
    EXPECT_TRUE(game::MediationManager::instance->isCollapsibleShow_1);
}

TEST_F(Splash, BannerResetComesRightBeforeTheSwitchOfAFastScene) {
    withAdManager();
    build(3, 1);
    runUntilSwitched();
    // The load ended at 1 s and was held back, so the reset and the switch both fall at 3 s; only
    // the lines captured by the scene's builder show which came first.
    EXPECT_EQ(linesAtSwitch, kBannerReset);
    EXPECT_NEAR(timing.switchedAt, 3, kFrame);
}

TEST(SplashScene, ItsExitDialogOutlivesTheSplash) {
    Harness h;
    h.world.setScenes({{"Splash",
                        [](pf::World& w) {
                            game::buildSplashScene(w, {1.0f, game::Scene_Index::Islands});
                        }},
                       {"Islands", [](pf::World& w) { w.createObject("IslandScene"); }}});
    h.world.loadSceneNow(game::Scene_Index::Splash);
    // Goes past the 1 s bar, so the switch has happened and the dialog reached below is one that
    // lived through it.
    h.run(1.5);
    ASSERT_EQ(h.world.activeSceneIndex(), game::Scene_Index::Islands);
    ASSERT_TRUE(game::ExitGame::instance);
    h.world.service<pf::Input>().tapKey(pf::Key::Back);
    h.frames(1);
    EXPECT_TRUE(game::ExitGame::instance->IsPanelOpen);
    EXPECT_TRUE(game::ExitGame::instance->Panel_Exit->activeSelf());
}

}  // namespace
